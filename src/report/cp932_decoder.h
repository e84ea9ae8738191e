// Decoding code page 932 (Shift-JIS with the Windows extensions) into UTF-8, each platform with
// its own converter and the same rule for bytes that are no character.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kadoro {

inline constexpr char kUndecodable = '?';

constexpr bool IsCp932LeadByte(std::uint8_t byte) {
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

constexpr bool IsCp932TrailByte(std::uint8_t byte) {
    return (byte >= 0x40 && byte <= 0x7E) || (byte >= 0x80 && byte <= 0xFC);
}

// The bytes decoded into UTF-8. Bytes that decode to no character each become one "?": a lead
// byte with no trail byte after it, a lead byte whose next byte cannot be a trail byte (that next
// byte is decoded on its own), and a single byte that is no character (0x80, 0xA0, 0xFD to
// 0xFF). A lead and trail byte pair that forms no character becomes a single "?".
std::string DecodeCp932(std::string_view bytes);

}  // namespace kadoro
