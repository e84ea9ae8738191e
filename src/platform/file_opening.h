// SPDX-License-Identifier: GPL-3.0-or-later
// Opening a file for reading: the one rule of what the readers and the report can open.
#pragma once

#include <string>

#include "platform/native_file.h"

namespace kadoro {

// Opens path read-only. A folder is refused: POSIX opens it, but it is never a file a name in the
// file list stands for. On POSIX: with O_NONBLOCK set, so that a FIFO does not hang the open
// (callers that read clear it); a folder gives errno EISDIR; devices and FIFOs open; an empty
// file on failure, errno set. On Windows: others may read the file meanwhile but not write it.
NativeFile OpenForReading(const std::string& path);

}  // namespace kadoro
