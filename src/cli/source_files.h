// SPDX-License-Identifier: GPL-3.0-or-later
// The camera files a kadoro-cli convert run takes from its source folder, and the folders below.
#pragma once

#include <string>
#include <system_error>
#include <vector>

#include "convert/run_plan.h"

namespace kadoro::cli {

struct UnreadableFolder {
    std::string path;
    std::error_code error;
};

struct SourceFiles {
    std::vector<FileListEntry> entries;        // every one selected, in run order
    std::vector<UnreadableFolder> unreadable;  // folders whose files could not be listed
};

// The camera files of folder, as the source file list shows them, and with recursive those of
// every folder below it after them: folder by folder, each folder's files in list order, its
// sub-folders in the same order after them. Hidden files and folders are left out, and a folder
// reached again through a link is not walked twice.
SourceFiles ListSourceFiles(const std::string& folder, bool recursive);

// Whether a folder below folder holds a camera file.
bool FolderBelowHoldsCameraFiles(const std::string& folder);

// Whether inner is outer itself or lies anywhere below it, however either is spelled.
bool IsSameOrInside(const std::string& inner, const std::string& outer);

}  // namespace kadoro::cli
