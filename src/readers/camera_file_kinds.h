// SPDX-License-Identifier: GPL-3.0-or-later
// The camera file kinds, by the extension of their names: the one table that the run, the
// report, the source file list and the restore ask.
#pragma once

#include <optional>
#include <string_view>

namespace kadoro {

enum class CameraFileKind {
    J6iImage,  // .J6I: a JPEG picture behind a binary header
    RelIndex,  // .REL: an index that lists .J6I images
    Jpeg,      // .JPG, .JPEG: a JPEG picture with a camera text block or Exif
};

struct CameraFileKindRow {
    std::string_view extension;  // upper-case, with its dot
    CameraFileKind kind;
    std::string_view name;  // the kind as reports for scripts name it: "J6I", "REL", "JPEG"
    // Whether the viewer's steps pass over it: an index shows no picture of its own.
    bool viewerStepsOver;
    // Whether a run reads the whole file: an index is read record by record as it is walked.
    bool runReadsWhole;
};

// The kind of a file by its name's extension, any letter case; nothing for other files.
std::optional<CameraFileKind> CameraFileKindOf(std::string_view fileName);

// The row of a kind.
const CameraFileKindRow& RowOf(CameraFileKind kind);

}  // namespace kadoro
