// SPDX-License-Identifier: GPL-3.0-or-later
// Decoding a picture at the size lumo shows it, turned as asked.
#pragma once

#include <QIODevice>
#include <QImage>
#include <QSize>

#include <optional>

namespace kadoro::lumo {

// The picture read from device, decoded at DecodedSize (formats that can, such as JPEG, decode
// at that size directly), set the right way up as its Exif orientation says, and then turned
// clockwise by quarterTurns. A null image when the bytes are not a picture Qt can read.
QImage DecodePicture(QIODevice& device, QSize viewport, std::optional<int> zoomPercent,
                     int quarterTurns);

}  // namespace kadoro::lumo
