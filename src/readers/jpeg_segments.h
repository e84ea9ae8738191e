// SPDX-License-Identifier: GPL-3.0-or-later
// The marker segments at the head of a JPEG file, up to its first scan: finding the Exif block.
#pragma once

#include <cstdint>
#include <vector>

#include "readers/random_access_bytes.h"

namespace kadoro {

// Marker codes: the byte after 0xFF.
namespace jpeg_marker {
inline constexpr std::uint8_t kSoi = 0xD8;
inline constexpr std::uint8_t kEoi = 0xD9;
inline constexpr std::uint8_t kSos = 0xDA;
inline constexpr std::uint8_t kApp1 = 0xE1;
}  // namespace jpeg_marker

// True when the bytes begin with the start-of-image marker FF D8, as every JPEG file does.
bool StartsWithSoi(const RandomAccessBytes& bytes);

struct ExifBlock {
    enum class Status {
        Found,       // tiff holds the block's TIFF structure (after "Exif\0\0")
        NotFound,    // a JPEG without an Exif block before its first scan, or with broken markers
        NotJpeg,     // no start-of-image marker at the start
        ReadFailed,  // the bytes could not be read
    };
    Status status = Status::NotFound;
    std::vector<std::uint8_t> tiff;
};

// Walks the segments from the start-of-image marker to the first scan and takes the first APP1
// segment that begins with "Exif\0\0". Reads only segment headers and that one segment, and never
// past the segment's own length.
ExifBlock FindExifBlock(const RandomAccessBytes& bytes);

}  // namespace kadoro
