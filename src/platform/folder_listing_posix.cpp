// SPDX-License-Identifier: GPL-3.0-or-later
// Folder listing with POSIX calls.
#include "platform/folder_listing.h"

#include <dirent.h>
#include <fnmatch.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <memory>

#include "platform/file_mask.h"
#include "platform/path_text.h"

namespace kadoro {
namespace {

bool MatchesAny(const std::vector<std::string>& patterns, const char* name) {
    return std::any_of(patterns.begin(), patterns.end(), [name](const std::string& pattern) {
        // FNM_CASEFOLD compares letters without regard to case; any_of stops at the first pattern
        // that matches.
        return ::fnmatch(pattern.c_str(), name, FNM_CASEFOLD) == 0;
    });
}

bool IsRegularFile(const std::string& path) {
    struct stat status {};
    // stat follows links: a link to a regular file is listed, while a link to a folder or a broken
    // link is not.
    return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

// The visible entries of folder that keep accepts, sorted by name ignoring ASCII case; an
// unreadable folder gives its error and no names.
template <typename Keep>
FolderListing ListVisibleEntries(const std::string& folder, Keep keep) {
    FolderListing listing;
    // closedir runs on every return through the unique_ptr.
    std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.c_str()), &::closedir);
    if (!dir) {
        listing.error = std::error_code(errno, std::generic_category());
        return listing;
    }
    std::vector<std::string>& names = listing.names;
    for (;;) {
        // readdir leaves errno alone at the end of the folder and sets it on a failure.
        errno = 0;
        const dirent* entry = ::readdir(dir.get());
        if (entry == nullptr) {
            if (errno != 0) {
                listing.error = std::error_code(errno, std::generic_category());
                // A partial read is dropped, so that it never looks like a shorter folder.
                names.clear();
                return listing;
            }
            break;
        }
        // Any name starting with a dot is hidden, "." and ".." among them.
        if (entry->d_name[0] == '.') continue;
        if (keep(*entry)) names.emplace_back(entry->d_name);
    }
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        const std::string upperA = AsciiUpper(a), upperB = AsciiUpper(b);
        // Names equal when upper-cased are ordered by bytes, e.g. "IMG.jpg" before "img.JPG"
        // because 'I' < 'i'.
        return upperA != upperB ? upperA < upperB : a < b;
    });
    return listing;
}

bool IsFolderEntry(const std::string& folder, const dirent& entry) {
    if (entry.d_type == DT_DIR) return true;
    // Only an unknown kind or a link falls through to stat, which follows the link.
    if (entry.d_type != DT_UNKNOWN && entry.d_type != DT_LNK) return false;
    struct stat status {};
    return ::stat(JoinFolderPath(folder, entry.d_name).c_str(), &status) == 0 &&
           S_ISDIR(status.st_mode);
}

}  // namespace

FolderListing ListFolderFiles(const std::string& folder, std::string_view mask) {
    const auto patterns = SplitFileMask(mask);
    return ListVisibleEntries(folder, [&](const dirent& entry) {
        // The mask is tested first, so only matching names cost a stat.
        return MatchesAny(patterns, entry.d_name) &&
               IsRegularFile(JoinFolderPath(folder, entry.d_name));
    });
}

FolderListing ListSubFolders(const std::string& folder) {
    return ListVisibleEntries(folder,
                              [&](const dirent& entry) { return IsFolderEntry(folder, entry); });
}

bool IsExistingFolder(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

}  // namespace kadoro
