// SPDX-License-Identifier: GPL-3.0-or-later
// Listing the camera files of a source folder and of the folders below it.
#include "cli/source_files.h"

#include "platform/file_operations.h"
#include "platform/folder_listing.h"
#include "platform/path_text.h"

namespace kadoro::cli {
namespace {

// The folders from the source down to the one being walked, to tell a link back up the tree.
bool IsOnPath(const std::vector<std::string>& path, const std::string& folder) {
    for (const std::string& above : path) {
        if (IsSameFolder(above, folder)) return true;
    }
    return false;
}

void ListInto(const std::string& folder, bool recursive, std::vector<std::string>& path,
              SourceFiles& files) {
    FolderListing listing = ListFolderFiles(folder, kCameraFileMask);
    if (listing.error) {
        files.unreadable.push_back({folder, listing.error});
        return;
    }
    // The source folder's files keep the folder the request names; those below carry their own.
    const std::string entryFolder = path.empty() ? std::string() : folder;
    for (std::string& name : listing.names)
        files.entries.emplace_back(std::move(name), true, entryFolder);
    if (!recursive) return;
    FolderListing subFolders = ListSubFolders(folder);
    if (subFolders.error) {
        files.unreadable.push_back({folder, subFolders.error});
        return;
    }
    path.push_back(folder);
    for (const std::string& name : subFolders.names) {
        const std::string below = JoinFolderPath(folder, name);
        if (!IsOnPath(path, below)) ListInto(below, true, path, files);
    }
    path.pop_back();
}

}  // namespace

SourceFiles ListSourceFiles(const std::string& folder, bool recursive) {
    SourceFiles files;
    std::vector<std::string> path;
    ListInto(folder, recursive, path, files);
    return files;
}

bool FolderBelowHoldsCameraFiles(const std::string& folder) {
    const SourceFiles below = ListSourceFiles(folder, true);
    for (const FileListEntry& entry : below.entries) {
        if (!entry.folder.empty()) return true;
    }
    return false;
}

bool IsSameOrInside(const std::string& inner, const std::string& outer) {
    // Up from inner, one folder at a time, to its root; each step is compared as a folder, so
    // links and other spellings of outer count too.
    std::string folder = inner;
    for (;;) {
        if (IsSameFolder(folder, outer)) return true;
        const std::string parent = FolderOf(folder);
        if (parent == folder || parent == ".") return false;
        folder = parent;
    }
}

}  // namespace kadoro::cli
