// SPDX-License-Identifier: GPL-3.0-or-later
// The Exif lines of a JPEG file's information report, in the report's own label column.
#include "report/exif_report.h"

#include <cinttypes>
#include <cmath>
#include <iterator>
#include <string>

#include "common/format_text.h"
#include "common/system_texts.h"
#include "report/camera_text_display.h"

namespace kadoro {
namespace {

std::string Unknown() {
    return texts::kReportImageSizeUnknown;
}

// Divides as doubles, so 1/60 gives about 0.01667; callers first pass the value through
// IsPositive, which rejects a zero denominator before any division happens.
double ValueOf(const ExifRational& rational) {
    return static_cast<double>(rational.numerator) / static_cast<double>(rational.denominator);
}

// Only a present value with a nonzero denominator and a result above zero counts; the && order
// means ValueOf runs only after the denominator check.
bool IsPositive(const std::optional<ExifRational>& rational) {
    return rational && rational->denominator != 0 && ValueOf(*rational) > 0;
}

// std::tm counts years from 1900 and months from 0, so tm_year 102 and tm_mon 6 are shown as 2002
// and 7.
std::string ShotTimeLine(const std::optional<std::tm>& time) {
    if (!time) return texts::kReportExifNoShotDate;
    return FormatText(texts::kReportExifShotTime, time->tm_year + 1900, time->tm_mon + 1,
                      time->tm_mday, time->tm_hour, time->tm_min, time->tm_sec);
}

// An empty field shows the unknown text; any other text goes through the UTF-8 or code page 932
// display rule.
std::string TextOrUnknown(const std::string& text) {
    return text.empty() ? Unknown() : CameraTextForDisplay(text);
}

std::string PixelSize(const ExifFacts& facts) {
    // Both dimensions are needed; 640 and 480 give "640x480".
    if (!facts.pixelWidth || !facts.pixelHeight) return Unknown();
    return FormatText("%" PRId64 "x%" PRId64, *facts.pixelWidth, *facts.pixelHeight);
}

// Short times as the cameras show them (1/60秒), long ones in seconds (2秒, 1.5秒).
std::string ExposureTime(const std::optional<ExifRational>& time) {
    if (!IsPositive(time)) return Unknown();
    const double seconds = ValueOf(*time);
    // 1/60 gives seconds of about 0.01667, whose reciprocal 60 prints as "1/60秒".
    if (seconds < 1) return FormatText("1/%.0f秒", 1 / seconds);
    // %g drops trailing zeros, so 2 prints as "2秒" and 1.5 as "1.5秒".
    return FormatText("%g秒", seconds);
}

std::string FNumber(const std::optional<ExifRational>& fNumber) {
    if (!IsPositive(fNumber)) return Unknown();
    // A value of 28/10 prints as "F2.8".
    return FormatText("F%.1f", ValueOf(*fNumber));
}

std::string IsoSpeed(const std::optional<std::int64_t>& iso) {
    if (!iso || *iso <= 0) return Unknown();
    return FormatText("%" PRId64, *iso);
}

std::string FocalLength(const std::optional<ExifRational>& length) {
    if (!IsPositive(length)) return Unknown();
    // A value of 54/10 prints as "5.4mm".
    return FormatText("%.1fmm", ValueOf(*length));
}

std::string Orientation(const std::optional<std::int64_t>& orientation) {
    // The table's own length sets the upper bound, so adding a text to it widens the accepted
    // range.
    constexpr auto kKnown = static_cast<std::int64_t>(std::size(texts::kReportOrientations));
    if (!orientation || *orientation < 1 || *orientation > kKnown) return Unknown();
    // Orientation values count from 1 while the table counts from 0, so value 1 reads entry 0.
    return texts::kReportOrientations[*orientation - 1];
}

}  // namespace

// Writes one line for each field in a fixed order, so the report always has nine lines; a missing
// field shows its label with the unknown text rather than dropping the line.
void AppendExifLines(const ExifFacts& facts, LogSink& log) {
    log.AppendLine(ShotTimeLine(ExifShotTime(facts)));
    log.AppendLine(texts::kReportExifMakerLabel + TextOrUnknown(facts.make));
    log.AppendLine(texts::kReportExifModelLabel + TextOrUnknown(facts.model));
    log.AppendLine(texts::kReportPixelSizeLabel + PixelSize(facts));
    log.AppendLine(texts::kReportExposureTimeLabel + ExposureTime(facts.exposureTime));
    log.AppendLine(texts::kReportFNumberLabel + FNumber(facts.fNumber));
    log.AppendLine(texts::kReportIsoSpeedLabel + IsoSpeed(facts.isoSpeed));
    log.AppendLine(texts::kReportFocalLengthLabel + FocalLength(facts.focalLength));
    log.AppendLine(texts::kReportOrientationLabel + Orientation(facts.orientation));
}

}  // namespace kadoro
