// SPDX-License-Identifier: GPL-3.0-or-later
// Which files a conversion run takes up, in which order, from the files selected for it.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "convert/conversion_context.h"

namespace kadoro {

struct FileListEntry {
    FileListEntry() = default;
    FileListEntry(std::string entryName, bool isSelected, std::string entryFolder = {})
        : name(std::move(entryName)), selected(isSelected), folder(std::move(entryFolder)) {}

    std::string name;  // bare file name, as the source file list shows it
    bool selected = false;
    // The folder it lies in, when that is not the request's source folder (a run over the
    // folders below the source); empty otherwise.
    std::string folder;
};

struct RunRequest {
    std::string sourceFolder;
    std::string destinationFolder;
    std::vector<FileListEntry> files;  // in list order
    RunOptions options;
};

// One file the run takes up.
struct PlannedFile {
    std::string folder;  // the folder it lies in
    std::string name;    // bare file name
};

// The folder an entry lies in.
const std::string& EntryFolder(const RunRequest& request, const FileListEntry& entry);

// The selected files in list order, each once. A .J6I image that a selected .REL index of its own
// folder hands on is left out wherever it stands in the list: the index converts it, numbered by
// its place there, and converting it alone as well would copy it twice, or, with deleteSource,
// take it away before the index reaches it. Only the images the index's walk would reach count;
// an index that cannot be read or is no index leaves every image to be converted alone.
std::vector<PlannedFile> PlanRun(const RunRequest& request);

}  // namespace kadoro
