// SPDX-License-Identifier: GPL-3.0-or-later
// A message box at least as wide as its title bar needs to show the whole title.
#pragma once

#include <QString>

class QMessageBox;

namespace kadoro {

// The width of a window whose title bar shows title (as Qt passes it on: followed by the
// application's name, unless it ends with it; bold, in the application's font) beside the window
// icon and the title bar's buttons.
int TitleBarWidth(const QString& title);

// Makes the box no narrower than TitleBarWidth of its title. QMessageBox sizes itself to its
// text and buttons when it is shown; a short text would leave the window manager too narrow a
// title bar, and it cuts the title ("k...o").
void KeepTitleReadable(QMessageBox& box);

}  // namespace kadoro
