// SPDX-License-Identifier: GPL-3.0-or-later
// Telling UTF-8 from other bytes, and decoding code page 932 (Shift-JIS) into UTF-8.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kadoro {

// Strict UTF-8: no overlong forms, no surrogates, nothing past U+10FFFF.
bool IsValidUtf8(std::string_view bytes);

// The length of the valid UTF-8 character that starts at index, or 0 when none starts there.
std::size_t Utf8CharacterLength(std::string_view bytes, std::size_t index);

bool IsCp932LeadByte(unsigned char byte);
bool IsCp932TrailByte(unsigned char byte);

struct Cp932Decoding {
    std::string text;       // UTF-8
    bool complete = false;  // every byte was part of a character
};

// Decodes code page 932 (Shift-JIS with the Windows extensions) with the C library's iconv.
// Bytes that decode to no character each become one "?": a lead byte with no trail byte after
// it, a lead byte whose next byte cannot be a trail byte (that next byte is decoded on its own),
// and a byte that is no character at all. A lead and trail byte pair that forms no character
// becomes a single "?". Without the converter only ASCII decodes.
Cp932Decoding DecodeCp932(std::string_view bytes);

}  // namespace kadoro
