// SPDX-License-Identifier: GPL-3.0-or-later
// Painting lumo's picture.
#include "image_view.h"

#include <QPainter>
#include <QTimer>

namespace kadoro::lumo {

ImageView::ImageView(QWidget* parent) : QWidget(parent) {
    // paintEvent fills the whole rectangle black first, so Qt need not erase the background before
    // it paints.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ImageView::ShowImage(QImage image, bool newFile) {
    image_ = std::move(image);
    text_.clear();
    // An earlier newFile stays set until a paint clears it, so a call with false before that paint
    // keeps the announcement.
    newFile_ = newFile_ || newFile;
    // sizeHint follows the image, so the layout is told that it changed.
    updateGeometry();
    update();
}

void ImageView::ShowText(QString text, bool newFile) {
    image_ = QImage();
    text_ = std::move(text);
    newFile_ = newFile_ || newFile;
    updateGeometry();
    update();
}

QSize ImageView::sizeHint() const {
    // With no image the hint is 1 by 1, so text never asks for more room.
    return image_.isNull() ? QSize(1, 1) : image_.size();
}

void ImageView::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    if (!image_.isNull()) {
        QRect target(QPoint(0, 0), image_.size());
        // Centred on the widget; a picture larger than the widget gets a negative offset and is
        // cut off evenly on both sides.
        target.moveCenter(rect().center());
        painter.drawImage(target.topLeft(), image_);
    } else if (!text_.isEmpty()) {
        painter.setPen(Qt::white);
        painter.drawText(rect(), Qt::AlignCenter | Qt::TextWordWrap, text_);
    }
    // Cleared here, so the signal fires once for each new file, after its first paint.
    if (newFile_) {
        newFile_ = false;
        // The backing store reaches the screen once this paint returns; the zero timer fires
        // after that.
        QTimer::singleShot(0, this, &ImageView::NewFilePainted);
    }
}

}  // namespace kadoro::lumo
