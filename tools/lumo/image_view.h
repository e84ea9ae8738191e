// SPDX-License-Identifier: GPL-3.0-or-later
// The area of lumo's window that shows the current picture, or a text when there is none.
#pragma once

#include <QImage>
#include <QString>
#include <QWidget>

namespace kadoro::lumo {

class ImageView : public QWidget {
    Q_OBJECT

public:
    explicit ImageView(QWidget* parent = nullptr);

    // Shows image centred; newFile marks it as a new file's first picture, whose first paint
    // is announced by NewFilePainted.
    void ShowImage(QImage image, bool newFile);
    void ShowText(QString text, bool newFile);

    QSize sizeHint() const override;

signals:
    // A new file's picture or text has been painted and handed to the screen.
    void NewFilePainted();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage image_;
    QString text_;
    bool newFile_ = false;
};

}  // namespace kadoro::lumo
