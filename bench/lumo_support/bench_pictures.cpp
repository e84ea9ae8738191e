// SPDX-License-Identifier: GPL-3.0-or-later
// Photograph stand-ins.
#include "lumo_support/bench_pictures.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>

namespace kadoro::bench {

void WritePictures(const QString& folder, int count, int width, int height) {
    QImage base(width, height, QImage::Format_RGB32);
    // A fixed seed makes every run write the same grain.
    QRandomGenerator random(1997);
    for (int y = 0; y < height; ++y) {
        // Format_RGB32 holds one QRgb per pixel, so each scan line is written as an array.
        auto* line = reinterpret_cast<QRgb*>(base.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const int grain = static_cast<int>(random.bounded(24));
            // Each channel stays below 224, since x * 200 / width is under 200 and grain under 24.
            line[x] = qRgb(x * 200 / width + grain, y * 200 / height + grain, 80 + grain);
        }
    }
    for (int i = 0; i < count; ++i) {
        QImage picture = base;
        // The band starts at row (i * 37) % height and is height / 10 tall: picture 1 of 2000 rows
        // starts at row 37 and is 200 rows tall.
        QPainter(&picture).fillRect(0, (i * 37) % height, width, height / 10,
                                    QColor::fromHsv((i * 47) % 360, 160, 200));
        // arg(i, 7, 10, '0') pads to seven digits, so picture 12 is P0000012.JPG, at JPEG quality
        // 90.
        picture.save(QStringLiteral("%1/P%2.JPG").arg(folder).arg(i, 7, 10, QChar('0')), "JPG", 90);
    }
}

}  // namespace kadoro::bench
