// SPDX-License-Identifier: GPL-3.0-or-later
// Flushes with POSIX and Linux calls, each first asking the injected faults.
#include "platform/durable_flush.h"

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>

#include "platform/fault_injection.h"

namespace kadoro {
namespace {

bool InjectedFailure(FlushTarget target) {
    const auto& flushError = ActiveFaults().flushError;
    if (!flushError) return false;
    const int error = flushError(target);
    if (error == 0) return false;
    errno = error;
    return true;
}

}  // namespace

bool FlushFileData(int fd) {
    return !InjectedFailure(FlushTarget::File) && ::fsync(fd) == 0;
}

bool FlushFolderEntries(int fd) {
    return !InjectedFailure(FlushTarget::Folder) && ::fsync(fd) == 0;
}

bool FlushWholeFileSystem(int fd) {
    return !InjectedFailure(FlushTarget::FileSystem) && ::syncfs(fd) == 0;
}

bool CheckWrittenBack(int fd) {
    // sync_file_range with both waits reports the error recorded against this open file since it
    // was opened or last asked, as fsync does, without the device flush that fsync would add.
    constexpr unsigned kWriteAndWait =
        SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE | SYNC_FILE_RANGE_WAIT_AFTER;
    return !InjectedFailure(FlushTarget::WrittenBack) &&
           ::sync_file_range(fd, 0, 0, kWriteAndWait) == 0;
}

}  // namespace kadoro
