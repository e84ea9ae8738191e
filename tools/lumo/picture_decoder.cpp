// SPDX-License-Identifier: GPL-3.0-or-later
// Decoding pictures with QImageReader.
#include "picture_decoder.h"

#include <QImageReader>
#include <QTransform>

#include "shown_size.h"

namespace kadoro::lumo {

QImage DecodePicture(QIODevice& device, QSize viewport, std::optional<int> zoomPercent,
                     int quarterTurns) {
    QImageReader reader(&device);
    // A camera held upright stores its picture on its side and says so in the Exif orientation:
    // the picture is shown the way that says, and the turns asked for start from there.
    reader.setAutoTransform(true);
    const bool turnsItself = reader.transformation() & QImageIOHandler::TransformationRotate90;
    const QSize original = reader.size();  // as stored, before that turn
    if (original.isValid()) {
        const QSize decoded =
            DecodedSize(original, viewport, zoomPercent, quarterTurns + (turnsItself ? 1 : 0));
        if (decoded != original) reader.setScaledSize(decoded);
    }
    QImage image = reader.read();
    if (image.isNull()) return image;
    if (!original.isValid()) {
        // A format that cannot tell its size before decoding is scaled afterwards, already
        // turned as it says.
        const QSize decoded = DecodedSize(image.size(), viewport, zoomPercent, quarterTurns);
        if (decoded != image.size()) {
            image = image.scaled(decoded, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        }
    }
    if (quarterTurns % 4 != 0) image = image.transformed(QTransform().rotate(90 * quarterTurns));
    return image;
}

}  // namespace kadoro::lumo
