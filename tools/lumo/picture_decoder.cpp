// Decoding pictures with QImageReader.
#include "picture_decoder.h"

#include <QImageReader>
#include <QTransform>

#include "shown_size.h"

namespace kadoro::lumo {

QImage DecodePicture(QIODevice& device, QSize viewport, std::optional<int> zoomPercent,
                     int quarterTurns) {
    QImageReader reader(&device);
    const QSize original = reader.size();
    if (original.isValid()) {
        const QSize decoded = DecodedSize(original, viewport, zoomPercent, quarterTurns);
        if (decoded != original) reader.setScaledSize(decoded);
    }
    QImage image = reader.read();
    if (image.isNull()) return image;
    if (!original.isValid()) {
        // A format that cannot tell its size before decoding is scaled afterwards.
        const QSize decoded = DecodedSize(image.size(), viewport, zoomPercent, quarterTurns);
        if (decoded != image.size()) {
            image = image.scaled(decoded, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        }
    }
    if (quarterTurns % 4 != 0) image = image.transformed(QTransform().rotate(90 * quarterTurns));
    return image;
}

}  // namespace kadoro::lumo
