// SPDX-License-Identifier: GPL-3.0-or-later
// The platform's own open file: a file descriptor on POSIX, a handle on Windows.
#pragma once

#ifdef _WIN32
#include "platform/unique_handle.h"
#else
#include "platform/unique_fd.h"
#endif

namespace kadoro {

#ifdef _WIN32
using NativeFile = UniqueHandle;
using NativeHandle = void*;
#else
using NativeFile = UniqueFd;
using NativeHandle = int;
#endif

}  // namespace kadoro
