// SPDX-License-Identifier: GPL-3.0-or-later
// A file's identity from its POSIX status.
#pragma once

#include <sys/stat.h>

#include "platform/file_identity.h"

namespace kadoro {

// Aggregate-initializes FileIdentity in its field order: device, inode, size, then modification
// and status-change time as seconds and nanoseconds, the same seven values that IdentityOfHandle
// fills from a Windows handle.
inline FileIdentity IdentityOf(const struct stat& status) {
    return {static_cast<std::uint64_t>(status.st_dev),
            static_cast<std::uint64_t>(status.st_ino),
            static_cast<std::int64_t>(status.st_size),
            static_cast<std::int64_t>(status.st_mtim.tv_sec),
            static_cast<std::int64_t>(status.st_mtim.tv_nsec),
            static_cast<std::int64_t>(status.st_ctim.tv_sec),
            static_cast<std::int64_t>(status.st_ctim.tv_nsec)};
}

}  // namespace kadoro
