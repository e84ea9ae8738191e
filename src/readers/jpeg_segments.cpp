// SPDX-License-Identifier: GPL-3.0-or-later
// Walking the marker segments at the head of a JPEG file.
#include "readers/jpeg_segments.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace kadoro {
namespace {

// The length is given because the literal holds NUL bytes, which would otherwise end the view
// after "Exif".
constexpr std::string_view kExifSignature{"Exif\0\0", 6};
// A file with more segments than this before its scan is no camera's picture.
constexpr int kMaxSegments = 1024;
// Fill bytes (0xFF) allowed before a marker code.
constexpr int kMaxFillBytes = 64;

bool HasNoLength(std::uint8_t marker) {
    return marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7);  // TEM and RST0-7
}

// A read error and a read past the end both give nothing here, so the walk below treats both as
// broken markers (NotFound) and not as ReadFailed.
std::optional<std::uint8_t> ByteAt(const RandomAccessBytes& bytes, std::uint64_t offset) {
    std::array<std::uint8_t, 1> one{};
    const auto got = bytes.ReadAt(offset, one);
    if (!got || *got != 1) return std::nullopt;
    return one[0];
}

}  // namespace

bool StartsWithSoi(const RandomAccessBytes& bytes) {
    std::array<std::uint8_t, 2> head{};
    const auto got = bytes.ReadAt(0, head);
    // A read error or a file of fewer than two bytes gives false.
    return got && *got == 2 && head[0] == 0xFF && head[1] == jpeg_marker::kSoi;
}

ExifBlock FindExifBlock(const RandomAccessBytes& bytes) {
    std::array<std::uint8_t, 2> head{};
    const auto gotHead = bytes.ReadAt(0, head);
    if (!gotHead) return {ExifBlock::Status::ReadFailed, {}};
    // A file shorter than two bytes counts as NotJpeg; only a failing read gives ReadFailed.
    if (*gotHead != 2 || head[0] != 0xFF || head[1] != jpeg_marker::kSoi) {
        return {ExifBlock::Status::NotJpeg, {}};
    }

    std::uint64_t position = 2;
    for (int segment = 0; segment < kMaxSegments; ++segment) {
        if (ByteAt(bytes, position) != 0xFF) return {};
        std::optional<std::uint8_t> marker;
        // position is advanced before each read, so after the loop it sits on the marker code; 64
        // fill bytes in a row leave marker at 0xFF and end the walk.
        for (int fill = 0; fill < kMaxFillBytes; ++fill) {
            marker = ByteAt(bytes, ++position);
            if (marker != 0xFF) break;
        }
        if (!marker || *marker == 0xFF) return {};
        ++position;  // now just after the marker code
        // The scan ends the head: an Exif block after it is not looked for.
        if (*marker == jpeg_marker::kSos || *marker == jpeg_marker::kEoi) return {};
        if (HasNoLength(*marker)) continue;

        std::array<std::uint8_t, 2> lengthBytes{};
        const auto gotLength = bytes.ReadAt(position, lengthBytes);
        if (!gotLength) return {ExifBlock::Status::ReadFailed, {}};
        if (*gotLength != 2) return {};
        const std::size_t length = (std::size_t{lengthBytes[0]} << 8) | lengthBytes[1];
        if (length < 2) return {};

        // length - 2 cannot wrap, as length is at least 2; the test needs at least one byte after
        // the signature, so a segment holding only "Exif\0\0" is skipped.
        if (*marker == jpeg_marker::kApp1 && length - 2 > kExifSignature.size()) {
            std::vector<std::uint8_t> data(length - 2);
            const auto gotData = bytes.ReadAt(position + 2, data);
            if (!gotData) return {ExifBlock::Status::ReadFailed, {}};
            if (*gotData != data.size()) return {};  // the segment runs past the end
            if (std::equal(kExifSignature.begin(), kExifSignature.end(), data.begin(),
                           [](char want, std::uint8_t got) {
                               return static_cast<std::uint8_t>(want) == got;
                           })) {
                // For a length of 256 the data is 254 bytes and the returned block is 248.
                data.erase(data.begin(), data.begin() + kExifSignature.size());
                return {ExifBlock::Status::Found, std::move(data)};
            }
        }
        // position is on the length field, so adding length steps over it and the data onto the
        // next 0xFF; APP1 segments without the signature are skipped the same way.
        position += length;
    }
    return {};
}

}  // namespace kadoro
