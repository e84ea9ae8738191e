// SPDX-License-Identifier: GPL-3.0-or-later
// The .JPG part of the information report: the ten lines of the camera text block, then the
// lines of the Exif block where the file has one.
#include "report/jpeg_report.h"

#include <array>
#include <string_view>

#include "common/format_text.h"
#include "common/system_texts.h"
#include "platform/file_reading.h"
#include "readers/exif_facts.h"
#include "readers/j6i_export_format.h"
#include "readers/jpeg_camera_info.h"
#include "report/camera_text_display.h"
#include "report/exif_report.h"
#include "report/j6i_report.h"
#include "report/report_lines.h"

namespace kadoro {
namespace {

std::string_view ImageSizeLabel(int imageSize) {
    if (imageSize < 0 || imageSize >= static_cast<int>(std::size(texts::kReportImageSizes))) {
        return texts::kReportImageSizeUnknown;
    }
    return texts::kReportImageSizes[imageSize];
}

std::string ShotTimeLine(const std::tm& shotTime) {
    if (shotTime.tm_year == 0) return texts::kReportNoShotDate;
    return FormatText(texts::kReportShotTime, shotTime.tm_year + 1900, shotTime.tm_mon + 1,
                      shotTime.tm_mday, shotTime.tm_hour, shotTime.tm_min, shotTime.tm_sec);
}

void AppendCameraTextLines(const JpegCameraInfo& info, LogSink& log) {
    log.AppendLine(texts::kReportMakerLabel + CameraTextForDisplay(info.maker));
    log.AppendLine(ShotTimeLine(info.shotTime));
    log.AppendLine(UsedOrNot(texts::kReportFlashLabel, info.flash));
    log.AppendLine(FormatText(texts::kReportResolution, info.resolution));
    log.AppendLine(texts::kReportImageSizeLabel + std::string(ImageSizeLabel(info.imageSize)));
    log.AppendLine(UsedOrNot(texts::kReportZoomLabel, info.zoom));
    log.AppendLine(UsedOrNot(texts::kReportMacroLabel, info.macro));
    log.AppendLine(texts::kReportCameraTypeLabel + CameraTextForDisplay(info.cameraType));
    log.AppendLine(texts::kReportCameraVersionLabel + CameraTextForDisplay(info.cameraVersion));
    log.AppendLine(texts::kReportCameraIdLabel + CameraTextForDisplay(info.cameraId));
}

// A JPEG file exported from a .J6I file keeps the original: its name and its header's lines.
// Returns whether the file keeps one.
bool AppendKeptOriginalLines(const std::string& path, LogSink& log) {
    // Most JPEG files are no exports: their first bytes say so without reading them whole.
    constexpr std::size_t kHeadBytes = 4096;
    if (!BeginsLikeJ6iExport(ReadFilePrefix(path, kHeadBytes).bytes)) return false;
    const WholeFile file = ReadWholeFile(path, kMaxJ6iExportBytes);
    if (file.status != WholeFile::Status::Read) return false;
    const auto original = RebuildJ6iOriginal(file.bytes);
    J6iHeader header;
    if (!original || original->bytes.size() < kJ6iHeaderSize ||
        ParseJ6iHeader(std::span(original->bytes).first(kJ6iHeaderSize), header) !=
            J6iReadResult::Ok) {
        return false;
    }
    log.AppendLine(texts::kReportOriginalNameLabel + CameraTextForDisplay(original->name));
    AppendJ6iHeaderLines(header, log);
    return true;
}

}  // namespace

FileInfoResult AppendJpegReport(const std::string& path, LogSink& log) {
    JpegCameraInfo info;
    const JpegReadResult block = ReadJpegCameraInfo(path, info);
    if (block == JpegReadResult::CannotOpen) {
        log.AppendLine(texts::kJ6iCannotOpen);
        return FileInfoResult::CannotOpen;
    }
    ExifFacts exif;
    const bool exifRead = ReadJpegExif(path, exif) == ExifReadResult::Read;
    if (block != JpegReadResult::LayoutDiffers) AppendCameraTextLines(info, log);
    if (exifRead) AppendExifLines(exif, log);
    const bool keepsOriginal = AppendKeptOriginalLines(path, log);
    if (block == JpegReadResult::LayoutDiffers && !exifRead && !keepsOriginal) {
        log.AppendLine(texts::kReportNoInformation);
        return FileInfoResult::LayoutDiffers;
    }
    return FileInfoResult::Complete;
}

}  // namespace kadoro
