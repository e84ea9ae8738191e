// SPDX-License-Identifier: GPL-3.0-or-later
// The bench's yardstick: an empty Qt window of the main window's size, shown as soon as it can be.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QWidget window;
    window.setFixedSize(671, 446);
    window.move(192, 107);
    window.show();
    return QApplication::exec();
}
