// SPDX-License-Identifier: GPL-3.0-or-later
// Decoding code page 932 with MultiByteToWideChar, one character at a time so that the bytes that
// form none are known: with MB_ERR_INVALID_CHARS Windows refuses them rather than guessing.
#include <windows.h>

#include <cstdint>

#include "common/cp932_decoding.h"

namespace kadoro {
namespace {

constexpr UINT kCodePage932 = 932;
constexpr char kUndecodable = '?';

std::uint8_t ByteAt(std::string_view bytes, std::size_t index) {
    return static_cast<std::uint8_t>(bytes[index]);
}

// Single bytes that code page 932 defines no character for. Windows maps them anyway, to
// U+0080 and to private-use characters, which must not show as text.
bool IsUnassignedSingleByte(std::uint8_t byte) {
    return byte == 0x80 || byte == 0xA0 || byte >= 0xFD;
}

// Appends the character of one or two bytes as UTF-8; false when they form none.
bool AppendCharacter(std::string_view character, std::string& text) {
    wchar_t wide[2];
    const int count = ::MultiByteToWideChar(kCodePage932, MB_ERR_INVALID_CHARS, character.data(),
                                            static_cast<int>(character.size()), wide, 2);
    if (count <= 0) return false;
    char utf8[8];
    const int length =
        ::WideCharToMultiByte(CP_UTF8, 0, wide, count, utf8, sizeof utf8, nullptr, nullptr);
    if (length <= 0) return false;
    text.append(utf8, static_cast<std::size_t>(length));
    return true;
}

}  // namespace

Cp932Decoding DecodeCp932(std::string_view bytes) {
    Cp932Decoding decoding;
    decoding.complete = true;
    std::size_t index = 0;
    while (index < bytes.size()) {
        const std::uint8_t byte = ByteAt(bytes, index);
        std::size_t length = 1;
        if (IsCp932LeadByte(byte)) {
            if (index + 1 >= bytes.size() || !IsCp932TrailByte(ByteAt(bytes, index + 1))) {
                decoding.text.push_back(kUndecodable);  // the next byte is decoded on its own
                decoding.complete = false;
                ++index;
                continue;
            }
            length = 2;
        }
        const bool decoded = !(length == 1 && IsUnassignedSingleByte(byte)) &&
                             AppendCharacter(bytes.substr(index, length), decoding.text);
        if (!decoded) {
            decoding.text.push_back(kUndecodable);
            decoding.complete = false;
        }
        index += length;
    }
    return decoding;
}

}  // namespace kadoro
