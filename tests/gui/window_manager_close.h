// SPDX-License-Identifier: GPL-3.0-or-later
// Closing a window as the window manager does, for the tests of what a click on a title bar's
// close box does.
#pragma once

#include <qpa/qwindowsysteminterface.h>
#include <QWidget>
#include <QWindow>

namespace kadoro {

// The window manager's close request comes through the platform, as a click on the close box
// does; there a modal window keeps it from a window that it blocks, which a close() of the
// program's own would pass by. window must have been shown.
inline void CloseAsTheWindowManagerDoes(QWidget& window) {
    QWindowSystemInterface::handleCloseEvent<QWindowSystemInterface::SynchronousDelivery>(
        window.windowHandle());
}

}  // namespace kadoro
