// SPDX-License-Identifier: GPL-3.0-or-later
// Converting one .JPG image.
#include "convert/jpeg_converter.h"

#include "common/format_text.h"
#include "common/system_texts.h"
#include "convert/copy_step.h"
#include "platform/file_facts.h"
#include "readers/exif_facts.h"
#include "readers/jpeg_camera_info.h"

namespace kadoro {
namespace {

enum class NamingFactsRead { Read, CannotOpen, FormatDiffers };

// What names a JPEG file: the camera text block where it gives a date and a maker; Exif where
// it does not (DateTimeOriginal, else DateTimeDigitized, and Make for the maker). A file whose
// block is rejected is still named when it is a JPEG at all; without a date from either, the
// caller falls back to the file time. A build that reads no Exif refuses such a file, as
// Kadoro always did, rather than naming a dated picture from its file time.
NamingFactsRead ReadNamingFacts(const std::string& path, JpegCameraInfo& info,
                                std::optional<std::tm>& shotTime) {
    const JpegReadResult block = ReadJpegCameraInfo(path, info);
    if (block == JpegReadResult::CannotOpen) return NamingFactsRead::CannotOpen;
    const bool blockRead = block != JpegReadResult::LayoutDiffers;
    if (blockRead && info.shotTime.tm_year != 0) shotTime = info.shotTime;
    if (shotTime && !info.maker.empty()) return NamingFactsRead::Read;

    ExifFacts exif;
    switch (ReadJpegExif(path, exif)) {
        case ExifReadResult::CannotOpen:
            return NamingFactsRead::CannotOpen;
        case ExifReadResult::NotJpeg:
        case ExifReadResult::Unavailable:
            return blockRead ? NamingFactsRead::Read : NamingFactsRead::FormatDiffers;
        case ExifReadResult::NoExif:
        case ExifReadResult::Read:
            break;
    }
    if (!blockRead) ClearJpegCameraInfo(info);  // a rejected block's lines name nothing
    if (info.maker.empty()) info.maker = exif.make.substr(0, kMakerWidth);
    if (!shotTime) shotTime = ExifShotTime(exif);
    return NamingFactsRead::Read;
}

}  // namespace

JpegConvertResult ConvertJpegFile(ConversionContext& context, const std::string& sourceFolder,
                                  const std::string& fileName,
                                  const std::string& destinationFolder) {
    const std::string sourcePath = JoinFolderPath(sourceFolder, fileName);
    context.AwaitPendingDeletion(sourcePath);
    context.log.AppendLine(FormatText(texts::kJpegOldName, fileName.c_str()));

    JpegCameraInfo info;
    std::optional<std::tm> shotTime;
    // A source this preview would have deleted already reads as the run would find it: missing.
    const NamingFactsRead read = context.IsGoneInPreview(sourcePath)
                                     ? NamingFactsRead::CannotOpen
                                     : ReadNamingFacts(sourcePath, info, shotTime);
    switch (read) {
        case NamingFactsRead::CannotOpen:
            context.log.AppendLine(texts::kJpegCannotOpen);
            return JpegConvertResult::CannotOpen;
        case NamingFactsRead::FormatDiffers:
            context.log.AppendLine(FormatText(texts::kJpegFormatDiffers, sourcePath.c_str()));
            return JpegConvertResult::FormatDiffers;
        case NamingFactsRead::Read:
            break;
    }

    // Without a date inside, the file's own last-write time in local time names it.
    if (!shotTime) {
        const auto facts = ExamineFile(sourcePath);
        if (!facts) {
            context.log.AppendLine(texts::kJpegCannotOpen);
            return JpegConvertResult::NoFileTime;
        }
        shotTime = facts->lastWriteLocal;
    }

    const JpgLabels labels = MakeJpgLabels(info.maker, info.resolution, info.imageSize);
    NameFields fields;
    fields.sequenceText = MakeSequenceText(fileName, -1, -1);
    fields.year = CalendarYear(shotTime->tm_year);
    fields.month = shotTime->tm_mon + 1;
    fields.day = shotTime->tm_mday;
    fields.hour = shotTime->tm_hour;
    fields.minute = shotTime->tm_min;
    fields.second = shotTime->tm_sec;
    fields.sizeLabel = labels.sizeLabel;
    fields.qualityLetter = labels.qualityLetter;
    fields.cameraLabel = labels.cameraLabel;

    const auto baseName = BuildNewName(FileKind::Jpg, context.options.schemeIndex, fields);
    if (!baseName) {
        context.log.AppendLine(texts::kNoScheme);
        return JpegConvertResult::NoScheme;
    }

    return ToConvertResult<JpegConvertResult>(
        CopyToFreeName(context, {sourceFolder, sourcePath, destinationFolder, *baseName,
                                 FileKind::Jpg, texts::kJpegCopyError}));
}

}  // namespace kadoro
