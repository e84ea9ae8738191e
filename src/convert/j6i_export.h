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

// Reads the whole file, finds the JPEG picture inside it and builds the JPEG file with the shot's
// Exif dates and the original's other bytes and name, and checks that the original rebuilt from
// it equals the source byte for byte. That file is staged and counts as written only when the
// staged file reads back as exactly those bytes; then it is committed as a copy is.
// A file without a JPEG picture inside logs "JPEG画像が見つかりません! [path]" and is left alone.
J6iConvertResult ExportJ6iAsJpeg(ConversionContext& context, const J6iExportRequest& request);

}  // namespace kadoro
