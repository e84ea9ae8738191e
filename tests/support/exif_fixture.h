// SPDX-License-Identifier: GPL-3.0-or-later
// JPEG fixtures with an Exif block, written with exiv2 as a camera's firmware would lay it out.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "support/fixture_files.h"

namespace kadoro::test {

// The tags a fixture carries; an absent one is not written. Dates are written as given, so that
// blank, all-zero and impossible dates can be made too.
struct ExifTags {
    std::optional<std::string> dateTimeOriginal{};
    std::optional<std::string> dateTimeDigitized{};
    std::optional<std::string> dateTime{};  // IFD0 DateTime: the time of the last edit
    std::optional<std::string> make{};
    std::optional<std::string> model{};
    std::optional<std::uint16_t> orientation{};
};

// The TIFF structure of an Exif block holding the tags.
Bytes ExifTiff(const ExifTags& tags);

// The file with an APP1 Exif segment of the tags put in just before its last two bytes (its end
// of image), so that segments already there keep their places.
Bytes WithExifBlock(Bytes jpeg, const ExifTags& tags);

// A JPEG file of start of image, the Exif segment and end of image.
Bytes MakeJpegWithExif(const ExifTags& tags);

}  // namespace kadoro::test
