// SPDX-License-Identifier: GPL-3.0-or-later
// What the window's tests reach of MainWindow beyond what the program uses: the viewer's worker,
// through which a test waits for the requests given to the viewer so far.
#pragma once

#include "app/main_window.h"

namespace kadoro {

class MainWindowTestAccess {
public:
    static ViewerChannelWorker& Viewer(MainWindow& window) { return window.viewer_; }
};

}  // namespace kadoro
