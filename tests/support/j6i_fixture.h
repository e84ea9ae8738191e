// SPDX-License-Identifier: GPL-3.0-or-later
// Builds .J6I files in code: a header with the fields the readers look at, then image bytes.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "support/fixture_files.h"

namespace kadoro::test {

struct J6iFixture {
    // Packed BCD: year, month, day, hour, minute, second.
    std::array<std::uint8_t, 6> date = {0x97, 0x11, 0x23, 0x14, 0x05, 0x09};
    std::uint8_t dscVersionMajor = 1;
    std::uint8_t dscVersionMinor = 0;
    std::uint32_t headerSize = 172;  // the first cameras wrote 172-byte headers
    std::string dcVersion = "DC2 1.00";
    std::size_t totalSize = 4096;  // header plus stand-in image bytes
};

Bytes MakeJ6iBytes(const J6iFixture& fixture = {});

// The marker layout of a baseline JPEG picture (start of image, a quantisation table, a frame
// header, a scan header, scanBytes of byte-stuffed stand-in scan data, end of image) that the
// picture search accepts; no decoder can show it. For tests without an image encoder.
Bytes MarkerOnlyJpeg(std::size_t scanBytes);
// The same layout around the given scan bytes, byte-stuffed.
Bytes MarkerOnlyJpegWithScan(const Bytes& scan);

// A .J6I file whose header is followed by MarkerOnlyJpeg(scanBytes) after gap zero bytes, then the
// trailing bytes.
Bytes J6iWithMarkerOnlyJpeg(std::size_t scanBytes, std::size_t gap, const std::string& trailing);
void WriteJ6iFile(const std::string& path, const J6iFixture& fixture = {});

}  // namespace kadoro::test
