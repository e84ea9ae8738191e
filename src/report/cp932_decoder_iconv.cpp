// Decoding code page 932 through the C library's iconv.
#include "report/cp932_decoder.h"

#include <iconv.h>

#include <array>
#include <cerrno>
#include <cstddef>

namespace kadoro {
namespace {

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

std::string DecodeCp932(std::string_view bytes) {
    std::string text;
    Cp932ToUtf8 decoder;
    std::size_t index = 0;
    while (index < bytes.size()) {
        if (decoder.IsOpen()) index = decoder.DecodeFrom(bytes, index, text);
        if (index == bytes.size()) break;
        // Without the converter (a C library without its code page modules) only ASCII shows.
        if (!decoder.IsOpen() && ByteAt(bytes, index) < 0x80) {
            text.push_back(bytes[index++]);
            continue;
        }
        text.push_back(kUndecodable);
        index += decoder.IsOpen() ? UndecodableLength(bytes, index) : 1;
    }
    return text;
}

}  // namespace kadoro
