// SPDX-License-Identifier: GPL-3.0-or-later
// Read-ahead of source files with io_uring reads in batches, or posix_fadvise.
#include "platform/read_ahead.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>

#include "platform/read_ring.h"

namespace kadoro {
namespace {

// Reads that may wait for Submit at once; a run submits far fewer at a time.
constexpr unsigned kRingEntries = 64;

}  // namespace

ReadAhead::ReadAhead(bool batchReads) {
    if (!batchReads) return;
    ring_ = std::make_unique<ReadRing>(kRingEntries);
    if (!ring_->usable()) ring_.reset();
}

ReadAhead::~ReadAhead() {
    Submit();
}

void ReadAhead::Add(const std::string& path, std::uint64_t bytes) {
    // Only regular files: opening a device could have effects of its own.
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return;
    UniqueFd file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (!file) return;
    const auto size = static_cast<std::uint64_t>(status.st_size);
    const std::uint64_t length = bytes == kWholeFile ? size : std::min(size, bytes);
    if (ring_ && length > 0 && length <= ReadRing::kMostBytes &&
        ring_->QueueRead(file.get(), static_cast<std::uint32_t>(length))) {
        queued_.push_back(std::move(file));
        return;
    }
    ::posix_fadvise(file.get(), 0, static_cast<off_t>(bytes), POSIX_FADV_WILLNEED);
}

void ReadAhead::Submit() {
    if (ring_) ring_->Submit();
    // The kernel holds what it needs of the files handed to it.
    queued_.clear();
}

}  // namespace kadoro
