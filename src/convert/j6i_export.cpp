// SPDX-License-Identifier: GPL-3.0-or-later
// Exporting one .J6I image as a JPEG file.
#include "convert/j6i_export.h"

#include "common/format_text.h"
#include "common/system_texts.h"
#include "convert/copy_step.h"
#include "convert/export_preparer.h"

namespace kadoro {
namespace {

// Cuts the last four characters and appends ".jpg", so "030501-007.j6i" becomes "030501-007.jpg".
// This relies on the base name ending in ".j6i", as every J6i pattern in the scheme table does.
std::string JpgName(const std::string& j6iName) {
    return j6iName.substr(0, j6iName.size() - 4) + ".jpg";  // the ".j6i" every scheme ends with
}

}  // namespace

// Uses an export built ahead for this source if Take hands one over, else builds it now. Any
// status other than Built logs and returns before anything is written. Otherwise the bytes go to
// CopyToFreeName under the .jpg name as FileKind::Jpg.
J6iConvertResult ExportJ6iAsJpeg(ConversionContext& context, const J6iExportRequest& request) {
    std::optional<PreparedExport> ahead;
    // With no export built ahead, or when Take returns nothing, the export is prepared now.
    if (context.exportsAhead)
        ahead = context.exportsAhead->Take(request.sourcePath, request.fileName);
    PreparedExport prepared =
        ahead ? std::move(*ahead) : PrepareExport(request.sourcePath, request.fileName);
    switch (prepared.status) {
        case PreparedExport::Status::Built:
            break;
        case PreparedExport::Status::CannotOpen:
            context.log.AppendLine(texts::kJ6iCannotOpen);
            return J6iConvertResult::CannotOpen;
        case PreparedExport::Status::ReadError:
            context.log.AppendLine(texts::kJ6iReadError);
            return J6iConvertResult::ReadError;
        case PreparedExport::Status::NoPicture:
            context.log.AppendLine(FormatText(texts::kJ6iNoPicture, request.sourcePath.c_str()));
            return J6iConvertResult::NoPicture;
        // A failed build is reported as CopyFailed, with the copy-error wording.
        case PreparedExport::Status::BuildFailed:
            context.log.AppendLine(texts::kJ6iCopyError);
            return J6iConvertResult::CopyFailed;
    }

    // The prepared bytes are moved out, so prepared must not be read after this.
    BuiltFile built;
    built.bytes = std::move(prepared.bytes);
    built.builtFrom = prepared.builtFrom;
    return ToConvertResult<J6iConvertResult>(CopyToFreeName(
        context,
        {request.sourceFolder, request.sourcePath, request.destinationFolder,
         JpgName(request.baseName), FileKind::Jpg, texts::kJ6iCopyError, std::move(built)}));
}

}  // namespace kadoro
