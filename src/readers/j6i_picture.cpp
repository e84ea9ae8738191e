// SPDX-License-Identifier: GPL-3.0-or-later
// Walking the markers of the JPEG picture inside a .J6I file.
#include "readers/j6i_picture.h"

#include <algorithm>
#include <cstring>

#include "readers/byte_reader.h"
#include "readers/j6i_header.h"

namespace kadoro {
namespace {

// Each of these begins a frame header, which FindJ6iPicture checks with IsValidFrame and accepts
// only once.
bool IsFrameMarker(std::uint8_t marker) {
    // SOF0-SOF15 but DHT (C4), JPG (C8) and DAC (CC), which share the range.
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// These markers stand alone: no length field follows the code byte, so the walk goes straight on
// to the next marker.
bool HasNoLength(std::uint8_t marker) {
    return marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7);
}

// A frame header a decoder accepts: sample precision 8 or 12 (16 for lossless), a width, one to
// four components, and a length that fits them.
bool IsValidFrame(const ByteReader& bytes, std::size_t data, std::size_t length) {
    // Precision is at data, height at data+1 (not checked, so 0 passes), width at data+3 and the
    // component count at data+5; three components need a length of 8 + 3 * 3 = 17.
    const auto precision = bytes.Read8(data);
    const auto width = bytes.Read16be(data + 3);
    const auto components = bytes.Read8(data + 5);
    if (!precision || !width || !components) return false;
    return (*precision == 8 || *precision == 12 || *precision == 16) && *width > 0 &&
           *components >= 1 && *components <= 4 && length == 8u + 3u * *components;
}

bool IsValidScanHeader(const ByteReader& bytes, std::size_t data, std::size_t length) {
    // One count byte, two bytes per component and three after them: three components need a length
    // of 6 + 2 * 3 = 12.
    const auto components = bytes.Read8(data);
    return components && *components >= 1 && *components <= 4 && length == 6u + 2u * *components;
}

// The offset of the marker that ends entropy-coded data starting at position: its 0xFF byte.
std::optional<std::size_t> EndOfEntropyData(std::span<const std::uint8_t> file,
                                            std::size_t position) {
    while (position < file.size()) {
        const auto* found = static_cast<const std::uint8_t*>(
            std::memchr(file.data() + position, 0xFF, file.size() - position));
        if (found == nullptr) return std::nullopt;
        position = static_cast<std::size_t>(found - file.data());
        std::size_t next = position + 1;
        while (next < file.size() && file[next] == 0xFF)
            ++next;  // fill bytes
        // A run of 0xFF bytes at the very end has no code after it, so the data has no end.
        if (next == file.size()) return std::nullopt;
        const std::uint8_t code = file[next];
        if (code == 0x00 || (code >= 0xD0 && code <= 0xD7)) {
            position = next + 1;  // a stuffed 0xFF, or a restart marker inside the scan
            continue;
        }
        // Any other code ends the scan; the offset is the 0xFF directly before the code, so for FF
        // FF D9 it is the second FF, and the caller reads D9 as its next marker.
        return next - 1;
    }
    return std::nullopt;
}

}  // namespace

std::size_t J6iHeaderEnd(std::span<const std::uint8_t> file) {
    J6iHeader header;
    // The result is ignored; with fewer than 144 bytes nothing is copied, the field reads as zero
    // and the fixed end is used.
    ParseJ6iHeader(file.first(std::min(file.size(), kJ6iHeaderSize)), header);
    // Widened to 64 bits so that negative values fail the first test; in a 10000-byte file 512
    // gives 512, while 100 or 20000 give 144.
    const std::int64_t declared = header.headerSize();
    if (declared >= static_cast<std::int64_t>(kJ6iHeaderSize) &&
        declared < static_cast<std::int64_t>(file.size())) {
        return static_cast<std::size_t>(declared);
    }
    return kJ6iHeaderSize;
}

std::optional<PictureBounds> FindJ6iPicture(std::span<const std::uint8_t> file) {
    if (file.size() < kJ6iHeaderSize) return std::nullopt;
    constexpr std::uint8_t kSoi[] = {0xFF, 0xD8};
    const auto from = file.begin() + static_cast<std::ptrdiff_t>(J6iHeaderEnd(file));
    const auto soi = std::search(from, file.end(), std::begin(kSoi), std::end(kSoi));
    if (soi == file.end()) return std::nullopt;
    const auto begin = static_cast<std::size_t>(soi - file.begin());

    const ByteReader bytes(file);
    bool frameSeen = false;
    bool scanSeen = false;
    std::size_t position = begin + 2;
    while (true) {
        // Every step must land on a 0xFF; a read past the end also compares unequal, so a cut-off
        // picture gives nothing.
        if (bytes.Read8(position) != 0xFF) return std::nullopt;
        std::size_t codeAt = position + 1;
        while (bytes.Read8(codeAt) == 0xFF)
            ++codeAt;
        const auto marker = bytes.Read8(codeAt);
        if (!marker) return std::nullopt;
        position = codeAt + 1;
        if (*marker == 0xD9) {
            if (!frameSeen || !scanSeen) return std::nullopt;
            return PictureBounds{begin, position};
        }
        if (HasNoLength(*marker)) continue;
        if (*marker == 0xD8) return std::nullopt;
        const auto length = bytes.Read16be(position);
        // The length counts its own two bytes, and the whole segment must lie inside the file.
        if (!length || *length < 2 || !bytes.Contains(position, *length)) return std::nullopt;
        const std::size_t data = position + 2;
        if (IsFrameMarker(*marker)) {
            if (frameSeen || !IsValidFrame(bytes, data, *length)) return std::nullopt;
            frameSeen = true;
        }
        position += *length;
        // A scan header needs a frame before it; its entropy data is skipped and position is set
        // on the 0xFF of the next marker, so several scans may follow one another.
        if (*marker == 0xDA) {
            if (!frameSeen || !IsValidScanHeader(bytes, data, *length)) return std::nullopt;
            scanSeen = true;
            const auto end = EndOfEntropyData(file, position);
            if (!end) return std::nullopt;
            position = *end;
        }
    }
}

}  // namespace kadoro
