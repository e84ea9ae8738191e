// SPDX-License-Identifier: GPL-3.0-or-later
// Writing an Exif block that dates a picture, for JPEG files made from camera files.
#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <vector>

namespace kadoro {

// The TIFF structure of an Exif block (what follows "Exif\0\0" in an APP1 segment) holding
// DateTimeOriginal and DateTimeDigitized, both the given time ("YYYY:MM:DD HH:MM:SS").
// Nothing when this build has no Exif library or the library fails.
std::optional<std::vector<std::uint8_t>> EncodeExifDates(const std::tm& shotTime);

}  // namespace kadoro
