// SPDX-License-Identifier: GPL-3.0-or-later
// JSON string literals and UTF-8 checks.
#include "common/json_text.h"

#include <cstddef>
#include <cstdint>

namespace kadoro {
namespace {

// The length of the well-formed UTF-8 sequence that starts at text[at]; 0 when none does.
std::size_t SequenceLength(std::string_view text, std::size_t at) {
    // Reads text[at + i] unchecked; later bytes are only read after the size check below has shown
    // the whole sequence is present.
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[at + i]); };
    const std::uint8_t lead = byte(0);
    if (lead < 0x80) return 1;
    std::size_t length = 0;
    std::uint32_t point = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        // The lead's masked bits become the top of the code point; each continuation byte then
        // adds 6 bits.
        point = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        point = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        point = lead & 0x07;
    } else {
        return 0;
    }
    if (text.size() - at < length) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        // Each continuation byte must be 10xxxxxx. For E2 82 AC the bits build 0x2 → 0xA2 →
        // 0x20AC, and length 3 is returned.
        if ((byte(i) & 0xC0) != 0x80) return 0;
        point = (point << 6) | (byte(i) & 0x3F);
    }
    // Overlong forms, surrogates and points beyond Unicode's range.
    if ((length == 3 && point < 0x800) || (length == 4 && point < 0x10000)) return 0;
    if (point >= 0xD800 && point <= 0xDFFF) return 0;
    // Lead F4 with a second byte of 0x90 or more decodes past 0x10FFFF and is rejected here.
    if (point > 0x10FFFF) return 0;
    return length;
}

}  // namespace

std::string JsonString(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string json = "\"";
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = SequenceLength(text, at);
        if (length == 0) {
            json += "\\ufffd";
            ++at;
            continue;
        }
        if (length > 1) {
            json.append(text.substr(at, length));
            at += length;
            continue;
        }
        const char c = text[at++];
        switch (c) {
            case '"':
                json += "\\\"";
                break;
            case '\\':
                json += "\\\\";
                break;
            case '\b':
                json += "\\b";
                break;
            case '\f':
                json += "\\f";
                break;
            case '\n':
                json += "\\n";
                break;
            case '\r':
                json += "\\r";
                break;
            case '\t':
                json += "\\t";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    json += "\\u00";
                    json += kHex[(c >> 4) & 0x0F];
                    json += kHex[c & 0x0F];
                } else {
                    json += c;
                }
        }
    }
    json += '"';
    return json;
}

// Each byte becomes two digits, so the reserve is exact; for example, A followed by 0xFF gives
// 41ff.
std::string HexBytes(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(text.size() * 2);
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        hex += kHex[byte >> 4];
        hex += kHex[byte & 0x0F];
    }
    return hex;
}

}  // namespace kadoro
