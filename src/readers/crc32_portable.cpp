// SPDX-License-Identifier: GPL-3.0-or-later
// CRC-32 without a library (the Windows build): eight bytes a step with eight tables.
#include "readers/crc32.h"

#include <array>

namespace kadoro {

std::uint32_t Crc32(std::span<const std::uint8_t> bytes) {
    using Tables = std::array<std::array<std::uint32_t, 256>, 8>;
    // The tables are built once, on the first call; a function-local static is initialised only
    // once even when calls come from several threads.
    static const Tables tables = [] {
        Tables t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[0][n] = c;
        }
        // t[k][n] is the CRC contribution of byte n followed by k zero bytes, so one lookup per
        // byte in each of the eight tables advances the CRC by eight bytes at once.
        for (std::uint32_t n = 0; n < 256; ++n) {
            for (std::size_t k = 1; k < 8; ++k)
                t[k][n] = (t[k - 1][n] >> 8) ^ t[0][t[k - 1][n] & 0xFF];
        }
        return t;
    }();
    std::uint32_t crc = 0xFFFFFFFFu;
    std::size_t at = 0;
    for (; at + 8 <= bytes.size(); at += 8) {
        // The first four bytes are read little-endian and XORed with the running CRC, since the
        // CRC holds 32 bits; the next four bytes have nothing of the CRC to fold in.
        const std::uint32_t low =
            crc ^ (std::uint32_t{bytes[at]} | std::uint32_t{bytes[at + 1]} << 8 |
                   std::uint32_t{bytes[at + 2]} << 16 | std::uint32_t{bytes[at + 3]} << 24);
        const std::uint32_t high =
            std::uint32_t{bytes[at + 4]} | std::uint32_t{bytes[at + 5]} << 8 |
            std::uint32_t{bytes[at + 6]} << 16 | std::uint32_t{bytes[at + 7]} << 24;
        crc = tables[7][low & 0xFF] ^ tables[6][(low >> 8) & 0xFF] ^ tables[5][(low >> 16) & 0xFF] ^
              tables[4][low >> 24] ^ tables[3][high & 0xFF] ^ tables[2][(high >> 8) & 0xFF] ^
              tables[1][(high >> 16) & 0xFF] ^ tables[0][high >> 24];
    }
    // The 0 to 7 bytes left after the eight-byte steps go one at a time with the first table.
    for (; at < bytes.size(); ++at)
        crc = tables[0][(crc ^ bytes[at]) & 0xFF] ^ (crc >> 8);
    // The final inversion undoes the all-ones start, so empty input gives 0.
    return crc ^ 0xFFFFFFFFu;
}

}  // namespace kadoro
