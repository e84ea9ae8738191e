// SPDX-License-Identifier: GPL-3.0-or-later
// Flushes to disk through one door, so that tests can make any of them fail.
#pragma once

#include "platform/native_file.h"

namespace kadoro {

// Each returns true when the data is on disk; false otherwise (errno set on POSIX).
bool FlushFileData(NativeHandle fd);       // one file's data and attributes (fsync)
bool FlushFolderEntries(NativeHandle fd);  // the names made or removed in an open folder (fsync)
// Everything written to fd's file system so far (syncfs). POSIX only: Windows lets only
// administrators flush a whole volume, so there each file is flushed on its own.
bool FlushWholeFileSystem(NativeHandle fd);

// After a flush of the whole file system: whether this file's own data reached the disk. A
// file system reports a write-back error to each open descriptor, but to a syncfs caller only
// once, so the flush of one group of copies may have taken the error of another; each copy asks
// its own descriptor. Waits for what is still being written, and starts no device flush of its
// own.
bool CheckWrittenBack(NativeHandle fd);

}  // namespace kadoro
