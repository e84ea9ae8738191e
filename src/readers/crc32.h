// SPDX-License-Identifier: GPL-3.0-or-later
// CRC-32 as zlib and PNG compute it, for the checksum an exported file keeps of its original.
#pragma once

#include <cstdint>
#include <span>

namespace kadoro {

std::uint32_t Crc32(std::span<const std::uint8_t> bytes);

}  // namespace kadoro
