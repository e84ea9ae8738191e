// SPDX-License-Identifier: GPL-3.0-or-later
// Flushes with FlushFileBuffers, each first asking the injected faults.
#include "platform/durable_flush.h"

#include <windows.h>

#include "platform/fault_injection.h"

namespace kadoro {
namespace {

bool InjectedFailure(FlushTarget target) {
    const auto& flushError = ActiveFaults().flushError;
    return flushError && flushError(target) != 0;
}

}  // namespace

bool FlushFileData(NativeHandle file) {
    return !InjectedFailure(FlushTarget::File) && ::FlushFileBuffers(file) != 0;
}

bool FlushFolderEntries(NativeHandle folder) {
    // A folder opened for writing: its entries, and on NTFS the journal that records renames.
    return !InjectedFailure(FlushTarget::Folder) && ::FlushFileBuffers(folder) != 0;
}

bool CheckWrittenBack(NativeHandle file) {
    // Windows reports a failed write-back to the flush of that very file: a second flush, with
    // nothing left to write, says whether the data got there.
    return !InjectedFailure(FlushTarget::WrittenBack) && ::FlushFileBuffers(file) != 0;
}

}  // namespace kadoro
