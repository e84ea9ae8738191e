// SPDX-License-Identifier: GPL-3.0-or-later
// Process ids with Windows calls.
#include "platform/process_id.h"

#include <windows.h>

namespace kadoro {

int CurrentProcessId() {
    return static_cast<int>(::GetCurrentProcessId());
}

bool ProcessIsRunning(int processId) {
    if (processId <= 0) return false;
    HANDLE process = ::OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(processId));
    // A process that exists but refuses SYNCHRONIZE access counts as running; any other failure,
    // such as an id no process has, counts as ended.
    if (process == nullptr) return ::GetLastError() == ERROR_ACCESS_DENIED;
    // A zero timeout only polls the handle.
    const bool running = ::WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
    ::CloseHandle(process);
    return running;
}

}  // namespace kadoro
