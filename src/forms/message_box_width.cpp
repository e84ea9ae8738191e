// SPDX-License-Identifier: GPL-3.0-or-later
// Message boxes wide enough for their titles.
#include "forms/message_box_width.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QLayout>
#include <QMessageBox>

#include <algorithm>

namespace kadoro {
namespace {

// Room beside the title in a title bar: the window icon and up to three buttons (minimise,
// maximise, close) of up to 24 pixels each, and as much again for the gaps between them and the
// title's own margins.
constexpr int kTitleBarControlsWidth = 2 * 4 * 24;

}  // namespace

int TitleBarWidth(const QString& title) {
    // Qt hands the window manager any other title followed by the application's name.
    const QString name = QGuiApplication::applicationDisplayName();
    const QString shown = title.isEmpty() || name.isEmpty() || title.endsWith(name)
                              ? title
                              : title + QString::fromUtf8(" \u2014 ") + name;
    // Window managers draw titles in their own font, mostly bold and about as large as the
    // application's.
    QFont font = QApplication::font();
    font.setBold(true);
    return QFontMetrics(font).horizontalAdvance(shown) + kTitleBarControlsWidth;
}

void KeepTitleReadable(QMessageBox& box) {
    // The box fixes its size from its layout whenever it is shown or laid out again; the button
    // row spans the whole layout, so a minimum width on it holds the whole box to that width.
    auto* buttons = box.findChild<QDialogButtonBox*>();
    if (buttons == nullptr || box.layout() == nullptr) return;
    const QMargins margins = box.layout()->contentsMargins();
    const int wanted = TitleBarWidth(box.windowTitle()) - margins.left() - margins.right();
    buttons->setMinimumWidth(std::max(buttons->minimumWidth(), wanted));
}

}  // namespace kadoro
