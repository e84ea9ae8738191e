// SPDX-License-Identifier: GPL-3.0-or-later
// Open handles on Windows, where a process has no small limit on them.
#include "platform/open_file_limit.h"

#include <windows.h>

namespace kadoro {

bool RaiseOpenFileLimit() {
    return true;
}

std::size_t CountOpenDescriptors() {
    DWORD count = 0;
    return ::GetProcessHandleCount(::GetCurrentProcess(), &count) ? count : 16;
}

}  // namespace kadoro
