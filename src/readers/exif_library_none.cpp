// SPDX-License-Identifier: GPL-3.0-or-later
// A build without the Exif library (the Windows cross-build: Debian has no exiv2 for it). It
// says so instead of guessing: callers keep their behaviour for files whose Exif they cannot read.
#include "readers/exif_encoding.h"
#include "readers/exif_facts.h"

namespace kadoro {

bool ExifSupported() {
    return false;
}

ExifReadResult DecodeExifTiff(std::span<const std::uint8_t>, ExifFacts& facts) {
    facts = ExifFacts{};
    return ExifReadResult::Unavailable;
}

std::optional<std::vector<std::uint8_t>> EncodeExifDates(const std::tm&) {
    return std::nullopt;
}

}  // namespace kadoro
