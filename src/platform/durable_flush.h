// Flushes to disk through one door, so that tests can make any of them fail.
#pragma once

namespace kadoro {

// Each returns true when the data is on disk; false with errno set otherwise.
bool FlushFileData(int fd);         // one file's data and attributes (fsync)
bool FlushFolderEntries(int fd);    // the names made or removed in an open folder (fsync)
bool FlushWholeFileSystem(int fd);  // everything written to fd's file system so far (syncfs)

// After a flush of the whole file system: whether this file's own data reached the disk. A
// file system reports a write-back error to each open descriptor, but to a syncfs caller only
// once, so the flush of one group of copies may have taken the error of another; each copy asks
// its own descriptor. Waits for what is still being written, and starts no device flush of its
// own.
bool CheckWrittenBack(int fd);

}  // namespace kadoro
