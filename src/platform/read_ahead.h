// SPDX-License-Identifier: GPL-3.0-or-later
// Reading source files into memory ahead of their copies, so that the disk always has the next
// reads queued while the current file is copied.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/native_file.h"

namespace kadoro {

class ReadRing;

inline constexpr std::uint64_t kWholeFile = 0;

// Small files are read in batches: each file's read is queued, and Submit hands a batch to the
// kernel with one call (io_uring), so that the disk is asked for all of them at once rather than
// file by file, which on a virtual disk costs about as much as reading a small file. Larger
// files, and every file where the kernel offers no io_uring, are advised to the kernel one by
// one (posix_fadvise(WILLNEED)).
class ReadAhead {
public:
    // With batchReads false, every file is advised on its own, as where io_uring is missing.
    explicit ReadAhead(bool batchReads = true);
    // Waits for the reads handed to the kernel.
    ~ReadAhead();
    ReadAhead(const ReadAhead&) = delete;
    ReadAhead& operator=(const ReadAhead&) = delete;

    // Starts reading a regular file: the whole file, or its first bytes only (what the readers
    // look at) where the copy will not read it.
    void Add(const std::string& path, std::uint64_t bytes);

    // Hands the reads added since the last call to the kernel together.
    void Submit();

private:
    std::unique_ptr<ReadRing> ring_;  // null where the kernel offers none
    std::vector<NativeFile> queued_;  // files whose reads wait for Submit
};

}  // namespace kadoro
