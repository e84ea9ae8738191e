// SPDX-License-Identifier: GPL-3.0-or-later
// The table of camera file kinds.
#include "readers/camera_file_kinds.h"

#include <array>
#include <cstdlib>

#include "platform/path_text.h"

namespace kadoro {
namespace {

// The rows are searched in order and the first match wins; .JPG and .JPEG both map to Jpeg, so
// RowOf(CameraFileKind::Jpeg) returns the .JPG row.
constexpr std::array kRows = {
    CameraFileKindRow{".J6I", CameraFileKind::J6iImage, "J6I", false, true},
    CameraFileKindRow{".REL", CameraFileKind::RelIndex, "REL", true, false},
    CameraFileKindRow{".JPG", CameraFileKind::Jpeg, "JPEG", false, true},
    CameraFileKindRow{".JPEG", CameraFileKind::Jpeg, "JPEG", false, true},
};

}  // namespace

std::optional<CameraFileKind> CameraFileKindOf(std::string_view fileName) {
    // The rows hold extensions upper-cased and with their dot, so the name's extension is brought
    // to that form before the exact comparison.
    const std::string extension = UpperCasedExtension(fileName);
    for (const CameraFileKindRow& row : kRows) {
        if (row.extension == extension) return row.kind;
    }
    return std::nullopt;
}

const CameraFileKindRow& RowOf(CameraFileKind kind) {
    for (const CameraFileKindRow& row : kRows) {
        if (row.kind == kind) return row;
    }
    // Reached only by a kind that has no row in kRows; the process stops rather than return a row
    // of the wrong kind.
    std::abort();  // every kind has a row
}

}  // namespace kadoro
