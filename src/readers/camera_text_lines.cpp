// SPDX-License-Identifier: GPL-3.0-or-later
// Cutting a camera text block into lines and taking each line's text.
#include "readers/camera_text_lines.h"

#include <algorithm>

namespace kadoro {

std::optional<std::span<const std::uint8_t>> CameraTextLines::NextLine() {
    std::size_t length = 0;
    // A line holds at most kMaxLineBytes bytes, so a longer run without a LF is cut here and its
    // rest is read by the next call.
    while (length < kMaxLineBytes) {
        if (chunk_.empty()) {
            chunk_ = source_.NextChunk();
            // An empty chunk after a refill ends the bytes; whatever this line has gathered so far
            // is still returned as the last line.
            if (chunk_.empty()) break;
        }
        const std::uint8_t byte = chunk_.front();
        chunk_ = chunk_.subspan(1);
        line_[length++] = byte;
        // The LF stays in the line; for example "AB\n" gives a three-byte line.
        if (byte == '\n') break;
    }
    // Nothing is returned only when not one byte was left, so a final line without a LF still
    // comes out.
    if (length == 0) return std::nullopt;
    return std::span<const std::uint8_t>(line_).first(length);
}

std::optional<std::string> TakeLineText(std::span<const std::uint8_t> line, bool& nulTaken) {
    std::string text;
    // Only the first kMaxLineCharacters + 1 bytes (37) are looked at: up to 36 characters and then
    // the CR; a CR at byte 38 or later is out of reach.
    const std::size_t reach = std::min(line.size(), kMaxLineCharacters + 1);
    for (std::size_t i = 0; i < reach; ++i) {
        const std::uint8_t byte = line[i];
        if (byte == '\r') return text;
        if (byte == '\0') {
            // nulTaken stays set across lines, so a second NUL anywhere in the block before a CR
            // makes this line give nothing.
            if (nulTaken) return std::nullopt;
            nulTaken = true;
            text.push_back(' ');
        } else {
            text.push_back(static_cast<char>(byte));
        }
    }
    // Reached when no CR lies within reach, including a line that ends in a LF with no CR before
    // it.
    return std::nullopt;
}

}  // namespace kadoro
