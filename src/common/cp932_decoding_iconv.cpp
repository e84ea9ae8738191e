// SPDX-License-Identifier: GPL-3.0-or-later
// Decoding code page 932 through the C library's iconv.
#include <iconv.h>

#include <array>
#include <cerrno>
#include <cstdint>

#include "common/cp932_decoding.h"

namespace kadoro {
namespace {

constexpr char kUndecodable = '?';

std::uint8_t ByteAt(std::string_view bytes, std::size_t index) {
    return static_cast<std::uint8_t>(bytes[index]);
}

// How many bytes at index iconv refused to decode: a whole lead-trail pair, or one byte.
std::size_t UndecodableLength(std::string_view bytes, std::size_t index) {
    const bool pair = IsCp932LeadByte(ByteAt(bytes, index)) && index + 1 < bytes.size() &&
                      IsCp932TrailByte(ByteAt(bytes, index + 1));
    return pair ? 2 : 1;
}

class Cp932ToUtf8 {
public:
    Cp932ToUtf8() : descriptor_(::iconv_open("UTF-8", "CP932")) {}
    ~Cp932ToUtf8() {
        if (IsOpen()) ::iconv_close(descriptor_);
    }
    Cp932ToUtf8(const Cp932ToUtf8&) = delete;
    Cp932ToUtf8& operator=(const Cp932ToUtf8&) = delete;

    bool IsOpen() const { return descriptor_ != reinterpret_cast<iconv_t>(-1); }

    // Decodes bytes from index on, appending to text, up to the end or the first bytes that do
    // not decode; returns where it stopped.
    std::size_t DecodeFrom(std::string_view bytes, std::size_t index, std::string& text) {
        // iconv never writes through its input pointer; the cast only meets its signature.
        char* in = const_cast<char*>(bytes.data() + index);
        std::size_t inLeft = bytes.size() - index;
        std::array<char, 256> buffer{};
        while (inLeft > 0) {
            char* out = buffer.data();
            std::size_t outLeft = buffer.size();
            const std::size_t done = ::iconv(descriptor_, &in, &inLeft, &out, &outLeft);
            text.append(buffer.data(), static_cast<std::size_t>(out - buffer.data()));
            if (done == static_cast<std::size_t>(-1) && errno != E2BIG) break;
        }
        return bytes.size() - inLeft;
    }

private:
    iconv_t descriptor_;
};

}  // namespace

Cp932Decoding DecodeCp932(std::string_view bytes) {
    Cp932Decoding decoding;
    decoding.complete = true;
    Cp932ToUtf8 decoder;
    std::size_t index = 0;
    while (index < bytes.size()) {
        if (decoder.IsOpen()) index = decoder.DecodeFrom(bytes, index, decoding.text);
        if (index == bytes.size()) break;
        // Without the converter (a C library without its code page modules) only ASCII shows.
        if (!decoder.IsOpen() && ByteAt(bytes, index) < 0x80) {
            decoding.text.push_back(bytes[index++]);
            continue;
        }
        decoding.text.push_back(kUndecodable);
        decoding.complete = false;
        index += decoder.IsOpen() ? UndecodableLength(bytes, index) : 1;
    }
    return decoding;
}

}  // namespace kadoro
