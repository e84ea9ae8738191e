// SPDX-License-Identifier: GPL-3.0-or-later
// JPEG fixtures with an Exif block, written with exiv2.
#include "support/exif_fixture.h"

#include <exiv2/exiv2.hpp>

#include <stdexcept>

namespace kadoro::test {

Bytes ExifTiff(const ExifTags& tags) {
    Exiv2::ExifData data;
    // Only tags that are present are written; an empty string is still written as a tag.
    if (tags.dateTimeOriginal) data["Exif.Photo.DateTimeOriginal"] = *tags.dateTimeOriginal;
    if (tags.dateTimeDigitized) data["Exif.Photo.DateTimeDigitized"] = *tags.dateTimeDigitized;
    if (tags.dateTime) data["Exif.Image.DateTime"] = *tags.dateTime;
    if (tags.make) data["Exif.Image.Make"] = *tags.make;
    if (tags.model) data["Exif.Image.Model"] = *tags.model;
    if (tags.orientation) data["Exif.Image.Orientation"] = *tags.orientation;
    Exiv2::Blob blob;
    // The TIFF structure is encoded little-endian.
    Exiv2::ExifParser::encode(blob, Exiv2::littleEndian, data);
    return Bytes(blob.begin(), blob.end());
}

Bytes WithExifBlock(Bytes jpeg, const ExifTags& tags) {
    // Inserting before the last two bytes needs at least SOI and EOI, four bytes.
    if (jpeg.size() < 4) throw std::invalid_argument("a JPEG file has at least SOI and EOI");
    const Bytes tiff = ExifTiff(tags);
    // The APP1 length counts its own two length bytes and the six bytes of "Exif\0\0", but not the
    // marker: a 100-byte TIFF gives 108, written as 0x00 0x6C.
    const std::size_t length = 2 + 6 + tiff.size();
    Bytes segment = {0xFF,
                     0xE1,
                     static_cast<std::uint8_t>(length >> 8),
                     static_cast<std::uint8_t>(length & 0xFF),
                     'E',
                     'x',
                     'i',
                     'f',
                     0,
                     0};
    segment.insert(segment.end(), tiff.begin(), tiff.end());
    // Inserting before the end-of-image marker leaves earlier segments, such as a camera text
    // block, in their places.
    jpeg.insert(jpeg.end() - 2, segment.begin(), segment.end());
    return jpeg;
}

Bytes MakeJpegWithExif(const ExifTags& tags) {
    // The smallest file: start of image followed directly by end of image.
    return WithExifBlock({0xFF, 0xD8, 0xFF, 0xD9}, tags);
}

}  // namespace kadoro::test
