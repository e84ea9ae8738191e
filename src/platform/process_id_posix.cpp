// SPDX-License-Identifier: GPL-3.0-or-later
// Process ids with POSIX calls.
#include "platform/process_id.h"

#include <signal.h>
#include <unistd.h>
#include <cerrno>

namespace kadoro {

int CurrentProcessId() {
    return static_cast<int>(::getpid());
}

bool ProcessIsRunning(int processId) {
    return processId > 0 && (::kill(processId, 0) == 0 || errno == EPERM);
}

}  // namespace kadoro
