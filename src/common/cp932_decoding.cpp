// SPDX-License-Identifier: GPL-3.0-or-later
// Telling UTF-8 from other bytes, and the bytes of code page 932; the decoding itself is each
// platform's (cp932_decoding_iconv.cpp, cp932_decoding_windows.cpp).
#include "common/cp932_decoding.h"

#include <cstdint>

namespace kadoro {
namespace {

std::uint8_t ByteAt(std::string_view bytes, std::size_t index) {
    return static_cast<std::uint8_t>(bytes[index]);
}

}  // namespace

// Picks the length from the lead byte, narrows the second byte's range for the leads that can
// start overlong, surrogate or too-large forms, and holds every later byte to 0x80–0xBF. The
// caller must keep index below bytes.size(), since the lead is read unchecked. For example, E0 9F
// 80 gives 0 because 9F is below the A0 allowed after E0.
std::size_t Utf8CharacterLength(std::string_view bytes, std::size_t index) {
    const std::uint8_t lead = ByteAt(bytes, index);
    std::size_t length = 0;
    std::uint8_t secondLow = 0x80;
    std::uint8_t secondHigh = 0xBF;
    if (lead < 0x80) return 1;
    // 0xC0 and 0xC1 are left out because they can only spell overlong two-byte forms. Stray
    // continuation bytes 0x80–0xBF and leads 0xF5 and up fall to the else and give 0.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) secondLow = 0xA0;   // overlong below U+0800
        if (lead == 0xED) secondHigh = 0x9F;  // surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) secondLow = 0x90;   // overlong below U+10000
        if (lead == 0xF4) secondHigh = 0x8F;  // past U+10FFFF
    } else {
        return 0;
    }
    // Cannot wrap, since index is inside bytes; a sequence cut off at the end gives 0 rather than
    // reading past it.
    if (length > bytes.size() - index) return 0;
    for (std::size_t k = 1; k < length; ++k) {
        const std::uint8_t next = ByteAt(bytes, index + k);
        const std::uint8_t low = k == 1 ? secondLow : 0x80;
        const std::uint8_t high = k == 1 ? secondHigh : 0xBF;
        if (next < low || next > high) return 0;
    }
    return length;
}

// An empty view is valid; the walk stops at the first byte that starts no character.
bool IsValidUtf8(std::string_view bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
        const std::size_t length = Utf8CharacterLength(bytes, i);
        if (length == 0) return false;
        i += length;
    }
    return true;
}

// Bytes 0xA0–0xDF are not lead bytes, so a byte there never takes the next byte with it.
bool IsCp932LeadByte(unsigned char byte) {
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

// Trail bytes include ASCII 0x40–0x7E but never 0x7F, so a trail byte can look like ASCII text.
bool IsCp932TrailByte(unsigned char byte) {
    return (byte >= 0x40 && byte <= 0x7E) || (byte >= 0x80 && byte <= 0xFC);
}

}  // namespace kadoro
