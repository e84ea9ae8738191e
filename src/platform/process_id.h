// SPDX-License-Identifier: GPL-3.0-or-later
// The processes that staging temporaries name: this one, and whether another is still running.
#pragma once

namespace kadoro {

int CurrentProcessId();

// True while the process with that id runs (or cannot be asked, which counts as running).
bool ProcessIsRunning(int processId);

}  // namespace kadoro
