// SPDX-License-Identifier: GPL-3.0-or-later
// The record layout of the write log that kadoro_write_log_fs writes and the crash tests read.
#pragma once

#include <cstdint>

namespace kadoro::crash {

// The log starts with these eight bytes, then holds one record after the other.
inline constexpr char kWriteLogMagic[8] = {'K', 'D', 'W', 'L', 'O', 'G', '1', '\n'};

enum class LogRecordKind : std::uint32_t {
    Write = 1,     // length bytes of data follow the header
    Fsync = 2,     // an image's loop device asked for its cache to be flushed: a durability point
    Flush = 3,     // a close of the image file; no promise of durability, kept as a marker
    RunEnded = 4,  // the run under test has ended: what follows is the file systems' own unmount
};

struct LogRecordHeader {
    LogRecordKind kind;
    std::uint32_t image;  // which image the write or flush went to: 0, 1, ...
    std::uint64_t offset;
    std::uint64_t length;
};
static_assert(sizeof(LogRecordHeader) == 24);

}  // namespace kadoro::crash
