// SPDX-License-Identifier: GPL-3.0-or-later
// CRC-32 by zlib, whose implementation is several times faster than a table walk.
#include "readers/crc32.h"

#include <zlib.h>

#include <algorithm>
#include <limits>

namespace kadoro {

std::uint32_t Crc32(std::span<const std::uint8_t> bytes) {
    uLong crc = ::crc32(0L, Z_NULL, 0);
    while (!bytes.empty()) {
        const auto piece = static_cast<uInt>(
            std::min<std::size_t>(bytes.size(), std::numeric_limits<uInt>::max()));
        crc = ::crc32(crc, bytes.data(), piece);
        bytes = bytes.subspan(piece);
    }
    return static_cast<std::uint32_t>(crc);
}

}  // namespace kadoro
