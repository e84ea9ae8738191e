// SPDX-License-Identifier: GPL-3.0-or-later
// Encoding test pictures with Qt.
#include "support/picture_fixture.h"

#include <QBuffer>
#include <QImage>

#include <cstdint>
#include <stdexcept>

#include "support/j6i_fixture.h"

namespace kadoro::test {

Bytes EncodedJpeg(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] = qRgb(x * 255 / width, y * 255 / height, 96);
    }
    QByteArray encoded;
    QBuffer buffer(&encoded);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "JPG")) throw std::runtime_error("JPEG encoding failed");
    return Bytes(encoded.begin(), encoded.end());
}

Bytes EncodedJpegWithOrientation(int width, int height, int orientation) {
    // APP1: its marker and length, "Exif" and two zero bytes, then a big-endian TIFF header and
    // its first folder (IFD0) with one entry: Orientation (0x0112), SHORT, one value.
    const auto value = static_cast<std::uint8_t>(orientation);
    const Bytes exif = {0xFF, 0xE1, 0x00, 0x22, 'E',  'x',   'i',  'f',  0x00, 0x00, 'M',  'M',
                        0x00, 0x2A, 0x00, 0x00, 0x00, 0x08,  0x00, 0x01, 0x01, 0x12, 0x00, 0x03,
                        0x00, 0x00, 0x00, 0x01, 0x00, value, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
    Bytes jpeg = EncodedJpeg(width, height);
    jpeg.insert(jpeg.begin() + 2, exif.begin(), exif.end());  // right after the start marker
    return jpeg;
}

Bytes J6iWithJpeg(int width, int height, std::size_t gap) {
    J6iFixture fixture;
    fixture.totalSize = fixture.headerSize + gap;  // the header and the zero bytes of the gap
    Bytes bytes = MakeJ6iBytes(fixture);
    std::fill(bytes.begin() + 144, bytes.end(), 0);
    const Bytes jpeg = EncodedJpeg(width, height);
    bytes.insert(bytes.end(), jpeg.begin(), jpeg.end());
    return bytes;
}

}  // namespace kadoro::test
