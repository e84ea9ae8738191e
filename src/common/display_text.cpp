// SPDX-License-Identifier: GPL-3.0-or-later
// File names, paths and log lines as UTF-8 text, with code page 932 for names that are not UTF-8.
#include "common/display_text.h"

#include <utility>

#include "common/cp932_decoding.h"

namespace kadoro {
namespace {

constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";  // U+FFFD

unsigned char ByteAt(std::string_view bytes, std::size_t index) {
    return static_cast<unsigned char>(bytes[index]);
}

// The valid UTF-8 characters of bytes, with U+FFFD for each byte that starts none.
std::string LossyUtf8(std::string_view bytes) {
    std::string text;
    std::size_t index = 0;
    while (index < bytes.size()) {
        const std::size_t length = Utf8CharacterLength(bytes, index);
        if (length == 0) {
            text.append(kReplacementCharacter);
            ++index;
        } else {
            text.append(bytes.substr(index, length));
            index += length;
        }
    }
    return text;
}

std::string DecodedOrLossy(std::string_view bytes) {
    Cp932Decoding decoding = DecodeCp932(bytes);
    return decoding.complete ? std::move(decoding.text) : LossyUtf8(bytes);
}

// Where the stretch of UTF-8 characters above ASCII that starts at index ends.
std::size_t Utf8StretchEnd(std::string_view bytes, std::size_t index) {
    while (index < bytes.size() && ByteAt(bytes, index) >= 0x80) {
        const std::size_t length = Utf8CharacterLength(bytes, index);
        if (length == 0) break;
        index += length;
    }
    return index;
}

// Where the stretch of code page 932 characters above ASCII that starts at index ends: a lead
// byte takes its trail byte with it, even an ASCII one.
std::size_t Cp932StretchEnd(std::string_view bytes, std::size_t index) {
    while (index < bytes.size() && ByteAt(bytes, index) >= 0x80) {
        const bool pair = IsCp932LeadByte(ByteAt(bytes, index)) && index + 1 < bytes.size() &&
                          IsCp932TrailByte(ByteAt(bytes, index + 1));
        index += pair ? 2 : 1;
    }
    return index;
}

}  // namespace

std::string NameForDisplay(std::string_view name) {
    if (IsValidUtf8(name)) return std::string(name);
    return DecodedOrLossy(name);
}

std::string PathForDisplay(std::string_view path) {
    std::string text;
    std::size_t start = 0;
    for (;;) {
        const std::size_t slash = path.find('/', start);
        text.append(NameForDisplay(path.substr(start, slash - start)));
        if (slash == std::string_view::npos) return text;
        text.push_back('/');
        start = slash + 1;
    }
}

std::string LogLineForDisplay(std::string_view line) {
    if (IsValidUtf8(line)) return std::string(line);
    std::string text;
    std::size_t index = 0;
    while (index < line.size()) {
        if (ByteAt(line, index) < 0x80) {
            text.push_back(line[index++]);
            continue;
        }
        const std::size_t utf8End = Utf8StretchEnd(line, index);
        if (utf8End == line.size() || ByteAt(line, utf8End) < 0x80) {
            text.append(line.substr(index, utf8End - index));
            index = utf8End;
            continue;
        }
        const std::size_t cp932End = Cp932StretchEnd(line, index);
        text.append(DecodedOrLossy(line.substr(index, cp932End - index)));
        index = cp932End;
    }
    return text;
}

}  // namespace kadoro
