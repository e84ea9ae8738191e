// SPDX-License-Identifier: GPL-3.0-or-later
// .J6I fixtures.
#include "support/j6i_fixture.h"

#include <algorithm>

namespace kadoro::test {

Bytes MakeJ6iBytes(const J6iFixture& fixture) {
    // The buffer is never shorter than 144 bytes, so the fixed fields written below, up to offset
    // 143, always fit even when totalSize is smaller; every byte starts at zero.
    Bytes bytes(std::max<std::size_t>(fixture.totalSize, 144), 0);
    bytes[0] = 0x80;
    const std::string signature = "DSCIM";
    std::copy(signature.begin(), signature.end(), bytes.begin() + 2);
    bytes[8] = fixture.dscVersionMajor;
    bytes[9] = fixture.dscVersionMinor;
    for (int i = 0; i < 4; ++i) {
        // Stores headerSize big-endian at offsets 56 to 59: the default 172 becomes 00 00 00 AC.
        bytes[56 + i] = static_cast<std::uint8_t>(fixture.headerSize >> (24 - 8 * i));
    }
    std::copy(fixture.date.begin(), fixture.date.end(), bytes.begin() + 68);
    // At most 10 bytes of dcVersion land at offset 134, so they end by 143, inside the 144-byte
    // minimum; a longer string is cut off.
    std::copy_n(fixture.dcVersion.begin(), std::min<std::size_t>(fixture.dcVersion.size(), 10),
                bytes.begin() + 134);
    // Stand-in image data: a JPEG start marker where the header ends, then a byte pattern.
    for (std::size_t i = 144; i < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>(i * 7);
    // The start marker is only written when both of its bytes fit and it lies past the fixed
    // fields. With the defaults (172, 4096), bytes 172 and 173 become FF D8 over the pattern.
    if (bytes.size() >= fixture.headerSize + 2 && fixture.headerSize >= 144) {
        bytes[fixture.headerSize] = 0xFF;
        bytes[fixture.headerSize + 1] = 0xD8;
    }
    return bytes;
}

// The pattern wraps modulo 256: i = 7 gives 270, stored as 14.
Bytes MarkerOnlyJpeg(std::size_t scanBytes) {
    Bytes scan(scanBytes);
    for (std::size_t i = 0; i < scanBytes; ++i)
        scan[i] = static_cast<std::uint8_t>(i * 37 + 11);
    return MarkerOnlyJpegWithScan(scan);
}

Bytes MarkerOnlyJpegWithScan(const Bytes& scan) {
    Bytes jpeg = {0xFF, 0xD8, 0xFF, 0xDB, 0x00, 0x43, 0x00};
    for (int i = 0; i < 64; ++i)
        jpeg.push_back(static_cast<std::uint8_t>(1 + i));
    // A frame of 640 x 480, three components; a scan of the three.
    const Bytes headers = {0xFF, 0xC0, 0x00, 0x11, 0x08, 0x01, 0xE0, 0x02, 0x80, 0x03, 0x01,
                           0x22, 0x00, 0x02, 0x11, 0x00, 0x03, 0x11, 0x00, 0xFF, 0xDA, 0x00,
                           0x0C, 0x03, 0x01, 0x00, 0x02, 0x11, 0x03, 0x11, 0x00, 0x3F, 0x00};
    jpeg.insert(jpeg.end(), headers.begin(), headers.end());
    // Each FF is followed by 00, so scan data never forms a marker: a scan of {12, FF} is written
    // as 12 FF 00.
    for (const std::uint8_t byte : scan) {
        jpeg.push_back(byte);
        if (byte == 0xFF) jpeg.push_back(0x00);
    }
    jpeg.push_back(0xFF);
    jpeg.push_back(0xD9);
    return jpeg;
}

// The JPEG is appended at headerSize + gap; with the default header and gap 0 it starts at 172.
Bytes J6iWithMarkerOnlyJpeg(std::size_t scanBytes, std::size_t gap, const std::string& trailing) {
    J6iFixture fixture;
    fixture.totalSize = fixture.headerSize + gap;
    Bytes bytes = MakeJ6iBytes(fixture);
    // This clears the pattern and the start marker that MakeJ6iBytes wrote, so everything from 144
    // up to the appended JPEG is zero.
    std::fill(bytes.begin() + 144, bytes.end(), 0);
    const Bytes jpeg = MarkerOnlyJpeg(scanBytes);
    bytes.insert(bytes.end(), jpeg.begin(), jpeg.end());
    bytes.insert(bytes.end(), trailing.begin(), trailing.end());
    return bytes;
}

void WriteJ6iFile(const std::string& path, const J6iFixture& fixture) {
    WriteFileBytes(path, MakeJ6iBytes(fixture));
}

}  // namespace kadoro::test
