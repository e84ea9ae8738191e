// Exporting one .J6I image as a JPEG file.
#include "convert/j6i_export.h"

#include <algorithm>

#include "common/format_text.h"
#include "common/system_texts.h"
#include "convert/copy_step.h"
#include "platform/file_reading.h"
#include "readers/exif_facts.h"
#include "readers/j6i_export_format.h"
#include "readers/j6i_picture.h"

namespace kadoro {
namespace {

// No camera wrote .J6I files anywhere near this large.
constexpr std::size_t kMaxJ6iBytes = std::size_t{64} << 20;

// The header's shooting time, by the same year rule as the names; nothing when it is no calendar
// date (invalid BCD digits), so that no impossible Exif date is written.
std::optional<std::tm> ShotTimeOf(const J6iHeader& header) {
    const std::string text = FormatText(
        "%04d:%02d:%02d %02d:%02d:%02d", J6iFullYear(BcdToInt(header.shotYear())),
        BcdToInt(header.shotMonth()), BcdToInt(header.shotDay()), BcdToInt(header.shotHour()),
        BcdToInt(header.shotMinute()), BcdToInt(header.shotSecond()));
    return ParseExifDateTime(text);
}

std::string JpgName(const std::string& j6iName) {
    return j6iName.substr(0, j6iName.size() - 4) + ".jpg";  // the ".j6i" every scheme ends with
}

}  // namespace

J6iConvertResult ExportJ6iAsJpeg(ConversionContext& context, const J6iExportRequest& request) {
    WholeFile source = ReadWholeFile(request.sourcePath, kMaxJ6iBytes);
    switch (source.status) {
        case WholeFile::Status::Read:
            break;
        case WholeFile::Status::CannotOpen:
            context.log.AppendLine(texts::kJ6iCannotOpen);
            return J6iConvertResult::CannotOpen;
        case WholeFile::Status::ReadFailed:
        case WholeFile::Status::Changed:
            context.log.AppendLine(texts::kJ6iReadError);
            return J6iConvertResult::ReadError;
        case WholeFile::Status::TooLarge:
            context.log.AppendLine(FormatText(texts::kJ6iNoPicture, request.sourcePath.c_str()));
            return J6iConvertResult::NoPicture;
    }
    const auto picture = FindJ6iPicture(source.bytes);
    if (!picture) {
        context.log.AppendLine(FormatText(texts::kJ6iNoPicture, request.sourcePath.c_str()));
        return J6iConvertResult::NoPicture;
    }
    auto exported =
        BuildJ6iExport(source.bytes, *picture, request.fileName, ShotTimeOf(request.header));
    // What is written must give the original back: checked here on the built bytes, and by the
    // copy step on the written file, which must read back as exactly these bytes.
    if (!exported || !ExportGivesBack(*exported, source.bytes, request.fileName)) {
        context.log.AppendLine(texts::kJ6iCopyError);
        return J6iConvertResult::CopyFailed;
    }

    BuiltFile built;
    built.bytes = std::move(*exported);
    built.builtFrom = source.identity;
    return ToConvertResult<J6iConvertResult>(CopyToFreeName(
        context,
        {request.sourceFolder, request.sourcePath, request.destinationFolder,
         JpgName(request.baseName), FileKind::Jpg, texts::kJ6iCopyError, std::move(built)}));
}

}  // namespace kadoro
