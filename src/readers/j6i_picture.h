// SPDX-License-Identifier: GPL-3.0-or-later
// The JPEG picture inside a .J6I file: where it starts and ends, found by walking its markers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace kadoro {

struct PictureBounds {
    std::size_t begin = 0;  // its start-of-image marker
    std::size_t end = 0;    // just after its end-of-image marker
};

// Where the header of a .J6I file ends: its header-size field where that lies within the file
// and not inside the fixed 144-byte header, else the fixed header's end. The bytes must hold a
// valid header.
std::size_t J6iHeaderEnd(std::span<const std::uint8_t> file);

// The picture of a .J6I file: from the first start-of-image marker at or after the header's end
// to its end-of-image marker, with a valid frame header and a scan in between, in that order.
// Nothing when the bytes there are no such JPEG.
std::optional<PictureBounds> FindJ6iPicture(std::span<const std::uint8_t> file);

}  // namespace kadoro
