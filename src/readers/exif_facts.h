// SPDX-License-Identifier: GPL-3.0-or-later
// What a JPEG file's Exif block says about the picture: the dates and the facts a report shows.
#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "readers/random_access_bytes.h"

namespace kadoro {

struct ExifRational {
    std::int64_t numerator = 0;
    std::int64_t denominator = 0;
};

// Each field is absent (or empty) when the block does not hold it, or holds it unusably.
struct ExifFacts {
    // Broken down as the camera's clock read it (tm_year = years since 1900, always above 0);
    // a blank, all-zero or impossible date is absent.
    std::optional<std::tm> dateTimeOriginal;
    std::optional<std::tm> dateTimeDigitized;
    std::string make;  // trailing blanks removed
    std::string model;
    std::optional<std::int64_t> pixelWidth;
    std::optional<std::int64_t> pixelHeight;
    std::optional<ExifRational> exposureTime;  // seconds
    std::optional<ExifRational> fNumber;
    std::optional<std::int64_t> isoSpeed;
    std::optional<ExifRational> focalLength;  // millimetres
    std::optional<std::int64_t> orientation;  // 1 to 8 as the TIFF standard numbers them
};

enum class ExifReadResult {
    Read,         // an Exif block was found and decoded into the facts
    NoExif,       // a JPEG without a (decodable) Exif block
    NotJpeg,      // no start-of-image marker
    CannotOpen,   // the file cannot be opened or read
    Unavailable,  // this build reads no Exif (it was built without the Exif library)
};

// True when this build can read and write Exif blocks.
bool ExifSupported();

// An Exif date text, "YYYY:MM:DD HH:MM:SS", broken down; nothing for a blank, all-zero or
// impossible date, or any other text.
std::optional<std::tm> ParseExifDateTime(std::string_view text);

// Decodes an Exif block's TIFF structure (the bytes after "Exif\0\0"); reads nothing outside tiff.
ExifReadResult DecodeExifTiff(std::span<const std::uint8_t> tiff, ExifFacts& facts);

// Finds the Exif block at the head of a JPEG file and decodes it. Facts are reset first.
ExifReadResult ReadJpegExif(const RandomAccessBytes& bytes, ExifFacts& facts);
ExifReadResult ReadJpegExif(const std::string& path, ExifFacts& facts);

// The date a file is named from: DateTimeOriginal, else DateTimeDigitized.
std::optional<std::tm> ExifShotTime(const ExifFacts& facts);

}  // namespace kadoro
