// SPDX-License-Identifier: GPL-3.0-or-later
// What makes a source file the file that was copied: the same file, the same size, the same
// last-write time and the same change time. A source whose identity changed between copy and
// deletion is not deleted. The change time is there because the last-write time can be put back
// after a file is rewritten in place, and the change time cannot.
#pragma once

#include <cstdint>

namespace kadoro {

struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modifiedSeconds = 0;
    std::int64_t modifiedNanoseconds = 0;
    std::int64_t changedSeconds = 0;
    std::int64_t changedNanoseconds = 0;

    bool operator==(const FileIdentity&) const = default;
};

}  // namespace kadoro
