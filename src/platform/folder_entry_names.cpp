// SPDX-License-Identifier: GPL-3.0-or-later
// Finding an entry by name without regard to letter case.
#include "platform/folder_entry_names.h"

#include <algorithm>

#include "platform/path_text.h"

namespace kadoro {

std::optional<std::string> FolderEntryNames::FindIgnoringCase(std::string_view name) const {
    const auto found = byUpperName_.find(AsciiUpper(name));
    if (found == byUpperName_.end()) return std::nullopt;
    const std::vector<std::string>& names = found->second;
    if (std::find(names.begin(), names.end(), name) != names.end()) return std::string(name);
    return names.front();
}

}  // namespace kadoro
