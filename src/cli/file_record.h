// SPDX-License-Identifier: GPL-3.0-or-later
// What became of one file of a run, and its JSON object for kadoro-cli convert --json.
#pragma once

#include <optional>
#include <string>

#include "readers/camera_file_kinds.h"

namespace kadoro::cli {

// What became of one file of the run: a file taken up alone, an image of an index, or the index
// itself.
struct FileRecord {
    std::string sourcePath;
    std::string kind;       // "J6I", "JPEG", "REL"; empty for a file of no camera kind
    std::string indexPath;  // for an image of an index: the index's path
    std::string newName;    // empty when the file got none
    std::string destinationPath;
    bool sourceDeleted = false;
    std::string result;  // "converted", "failed", "not_converted", "stopped"
    std::string reason;  // why it failed, in plain words; empty otherwise
};

// The record's kind text of a camera file kind, from the kinds' table; empty for none.
std::string KindText(const std::optional<CameraFileKind>& kind);

// One JSON object, on one line. A text that is no UTF-8 is given with U+FFFD for each byte that
// is no character, and its exact bytes in hex under the same key with "_bytes" after it.
std::string FormatJsonRecord(const FileRecord& record, bool dryRun);

}  // namespace kadoro::cli
