// SPDX-License-Identifier: GPL-3.0-or-later
// Whether a process is still running, for the viewer this program started.
#pragma once

#include <QtGlobal>

namespace kadoro {

// True while the process exists and has not ended; a zombie that nobody has reaped yet counts as
// ended.
bool ProcessRunning(qint64 pid);

}  // namespace kadoro
