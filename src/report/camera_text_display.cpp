// Camera texts for the report: UTF-8 kept, anything else decoded from code page 932.
#include "report/camera_text_display.h"

#include <cstddef>
#include <cstdint>

#include "report/cp932_decoder.h"

namespace kadoro {
namespace {

std::uint8_t ByteAt(std::string_view bytes, std::size_t index) {
    return static_cast<std::uint8_t>(bytes[index]);
}

// Strict UTF-8: no overlong forms, no surrogates, nothing past U+10FFFF.
bool IsValidUtf8(std::string_view bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
        const std::uint8_t lead = ByteAt(bytes, i);
        std::size_t length = 0;
        std::uint8_t secondLow = 0x80;
        std::uint8_t secondHigh = 0xBF;
        if (lead < 0x80) {
            length = 1;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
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
            return false;
        }
        if (length > bytes.size() - i) return false;
        for (std::size_t k = 1; k < length; ++k) {
            const std::uint8_t next = ByteAt(bytes, i + k);
            const std::uint8_t low = k == 1 ? secondLow : 0x80;
            const std::uint8_t high = k == 1 ? secondHigh : 0xBF;
            if (next < low || next > high) return false;
        }
        i += length;
    }
    return true;
}

}  // namespace

std::string CameraTextForDisplay(std::string_view bytes) {
    if (IsValidUtf8(bytes)) return std::string(bytes);
    return DecodeCp932(bytes);
}

}  // namespace kadoro
