// SPDX-License-Identifier: GPL-3.0-or-later
// Folder listing with FindFirstFileExW: hidden and system entries are left out, as the file
// list of Windows leaves them out.
#include "platform/folder_listing.h"

#include <windows.h>

#include <algorithm>

#include "platform/file_mask.h"
#include "platform/folder_search.h"
#include "platform/path_text.h"
#include "platform/wide_text.h"

namespace kadoro {
namespace {

bool Visible(std::uint32_t attributes) {
    // The hidden or system attribute hides an entry; a name starting with a dot without these bits
    // is listed, unlike on POSIX.
    return (attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) == 0;
}

bool IsFolder(std::uint32_t attributes) {
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

template <typename Keep>
FolderListing ListVisibleEntries(const std::string& folder, Keep keep) {
    FolderListing listing;
    listing.error = SearchFolder(folder, [&](const FolderSearchEntry& entry) {
        if (Visible(entry.attributes) && keep(entry)) listing.names.push_back(entry.name);
    });
    // SearchFolder also fails after a partial walk; the names already gathered are dropped then.
    if (listing.error) {
        listing.names.clear();
        return listing;
    }
    // Same order as on POSIX: upper-cased name first, bytes to break ties.
    std::sort(listing.names.begin(), listing.names.end(),
              [](const std::string& a, const std::string& b) {
                  const std::string upperA = AsciiUpper(a), upperB = AsciiUpper(b);
                  return upperA != upperB ? upperA < upperB : a < b;
              });
    return listing;
}

}  // namespace

FolderListing ListFolderFiles(const std::string& folder, std::string_view mask) {
    const auto patterns = SplitFileMask(mask);
    return ListVisibleEntries(folder, [&](const FolderSearchEntry& entry) {
        return !IsFolder(entry.attributes) &&
               std::any_of(patterns.begin(), patterns.end(), [&](const std::string& pattern) {
                   return MatchesWildcard(pattern, entry.name);
               });
    });
}

FolderListing ListSubFolders(const std::string& folder) {
    return ListVisibleEntries(
        folder, [](const FolderSearchEntry& entry) { return IsFolder(entry.attributes); });
}

bool IsExistingFolder(const std::string& path) {
    const DWORD attributes = ::GetFileAttributesW(WidePath(path).c_str());
    // Any failure, a missing path included, counts as not a folder.
    return attributes != INVALID_FILE_ATTRIBUTES && IsFolder(attributes);
}

}  // namespace kadoro
