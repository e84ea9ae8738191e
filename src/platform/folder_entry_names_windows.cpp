// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a folder's entry names with FindFirstFileExW.
#include "platform/folder_entry_names.h"

#include <windows.h>

#include <algorithm>

#include "platform/folder_search.h"
#include "platform/path_text.h"

namespace kadoro {

FolderEntryNames::FolderEntryNames(const std::string& folder) {
    SearchFolder(folder, [this](const FolderSearchEntry& entry) {
        // Only folders are skipped; hidden and system files are kept, unlike in the folder
        // listings.
        if ((entry.attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return;
        byUpperName_[AsciiUpper(entry.name)].push_back(entry.name);
    });
    // Byte order makes FindIgnoringCase's fallback deterministic, e.g. "A.JPG" before "a.jpg".
    for (auto& [upper, names] : byUpperName_)
        std::sort(names.begin(), names.end());
}

}  // namespace kadoro
