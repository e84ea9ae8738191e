// SPDX-License-Identifier: GPL-3.0-or-later
// Finding a JPEG file's Exif block and reading its dates; the decoding itself is the Exif
// library's (exif_tiff_exiv2.cpp).
#include "readers/exif_facts.h"

#include <array>

#include "readers/jpeg_segments.h"

namespace kadoro {
namespace {

bool IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month) {
    constexpr std::array<int, 12> kDays = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : kDays[static_cast<std::size_t>(month - 1)];
}

// The digits at [offset, offset + count) as a number; nothing when any is no digit.
std::optional<int> DigitsAt(std::string_view text, std::size_t offset, std::size_t count) {
    int value = 0;
    for (std::size_t i = offset; i < offset + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

}  // namespace

std::optional<std::tm> ParseExifDateTime(std::string_view text) {
    // Cameras pad the 20-byte field with NULs or blanks; nothing else may follow the seconds.
    while (!text.empty() && (text.back() == '\0' || text.back() == ' '))
        text.remove_suffix(1);
    constexpr std::string_view kPattern = "dddd:dd:dd dd:dd:dd";
    if (text.size() != kPattern.size()) return std::nullopt;
    for (std::size_t i = 0; i < kPattern.size(); ++i) {
        if (kPattern[i] != 'd' && text[i] != kPattern[i]) return std::nullopt;
    }
    const auto year = DigitsAt(text, 0, 4);
    const auto month = DigitsAt(text, 5, 2);
    const auto day = DigitsAt(text, 8, 2);
    const auto hour = DigitsAt(text, 11, 2);
    const auto minute = DigitsAt(text, 14, 2);
    const auto second = DigitsAt(text, 17, 2);
    if (!year || !month || !day || !hour || !minute || !second) return std::nullopt;
    // Years up to 1900 cannot be told from "no date" by the names' year field; no camera dated a
    // picture before 1901 anyway, and an unset clock writes zeros.
    if (*year <= 1900 || *month < 1 || *month > 12 || *day < 1 ||
        *day > DaysInMonth(*year, *month) || *hour > 23 || *minute > 59 || *second > 59) {
        return std::nullopt;
    }
    std::tm broken{};
    broken.tm_year = *year - 1900;
    broken.tm_mon = *month - 1;
    broken.tm_mday = *day;
    broken.tm_hour = *hour;
    broken.tm_min = *minute;
    broken.tm_sec = *second;
    return broken;
}

ExifReadResult ReadJpegExif(const RandomAccessBytes& bytes, ExifFacts& facts) {
    facts = ExifFacts{};
    const ExifBlock block = FindExifBlock(bytes);
    switch (block.status) {
        case ExifBlock::Status::NotJpeg:
            return ExifReadResult::NotJpeg;
        case ExifBlock::Status::ReadFailed:
            return ExifReadResult::CannotOpen;
        case ExifBlock::Status::NotFound:
            return ExifReadResult::NoExif;
        case ExifBlock::Status::Found:
            break;
    }
    return DecodeExifTiff(block.tiff, facts);
}

ExifReadResult ReadJpegExif(const std::string& path, ExifFacts& facts) {
    facts = ExifFacts{};
    const auto file = ReadOnlyFile::Open(path);
    if (!file) return ExifReadResult::CannotOpen;
    return ReadJpegExif(FileBytes(*file), facts);
}

std::optional<std::tm> ExifShotTime(const ExifFacts& facts) {
    return facts.dateTimeOriginal ? facts.dateTimeOriginal : facts.dateTimeDigitized;
}

}  // namespace kadoro
