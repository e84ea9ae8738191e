// SPDX-License-Identifier: GPL-3.0-or-later
// Exporting one .J6I image as a standard JPEG file (.jpg) that keeps the original inside.
#pragma once

#include <string>

#include "convert/conversion_context.h"
#include "convert/j6i_converter.h"
#include "readers/j6i_header.h"

namespace kadoro {

struct J6iExportRequest {
    std::string sourceFolder;
    std::string sourcePath;
    std::string destinationFolder;
    std::string fileName;
    std::string baseName;  // the scheme's name for the .j6i copy; the export ends in .jpg
    J6iHeader header;
};

// Takes the export the run built ahead (context.exportsAhead), or builds it now (PrepareExport:
// the JPEG picture inside, the shot's Exif dates, the original's other bytes and name, checked to
// give the original back byte for byte). It is staged and counts as written only when the staged
// file reads back as exactly those bytes; then it is committed as a copy is.
// A file without a JPEG picture inside logs "JPEG画像が見つかりません! [path]" and is left alone.
J6iConvertResult ExportJ6iAsJpeg(ConversionContext& context, const J6iExportRequest& request);

}  // namespace kadoro
