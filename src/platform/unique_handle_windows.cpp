// SPDX-License-Identifier: GPL-3.0-or-later
// Closing Windows handles.
#include "platform/unique_handle.h"

#include <windows.h>

namespace kadoro {

bool UniqueHandle::CloseNow(void* handle) {
    return ::CloseHandle(handle) != 0;
}

}  // namespace kadoro
