// SPDX-License-Identifier: GPL-3.0-or-later
// Crash states rebuilt from a write log of one or more images: which writes reached each disk
// before the power went, and the image that results when they are put on top of its snapshot.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kadoro::crash {

struct LoggedWrite {
    std::uint64_t offset = 0;
    std::size_t dataStart = 0;  // where its bytes are in WriteLog::data
    std::size_t length = 0;
    unsigned image = 0;  // which image it went to
};

struct LoggedFsync {
    std::size_t writesBefore = 0;  // the number of writes, of all images, logged before it
    unsigned image = 0;            // the image whose loop device asked for the flush
    bool operator==(const LoggedFsync&) const = default;
};

// One log for all images, in the order the writes and flushes arrived.
struct WriteLog {
    std::vector<LoggedWrite> writes;
    std::vector<LoggedFsync> fsyncs;
    std::size_t flushes = 0;  // closes of an image (markers only)
    // The number of writes logged before the run under test ended, when it was marked: the writes
    // after it are the file systems' own, at their unmount.
    std::optional<std::size_t> runEndedAt;
    std::vector<std::uint8_t> data;

    std::size_t images() const;  // 1 + the highest image index seen; at least 1
};

// Reads a log written by kadoro_write_log_fs; throws on a damaged or truncated log.
WriteLog ReadWriteLog(const std::string& path);

// The same log with every write cut at each multiple of blockBytes: a disk persists a long
// write block by block, not as one, so each block is a write of its own for the crash states.
WriteLog SplitIntoBlocks(const WriteLog& log, std::size_t blockBytes);

struct CrashState {
    std::string label;                // "after flush 3", "writes 120-131 (after flush 3): ..."
    std::vector<std::size_t> writes;  // indices into WriteLog::writes that persisted, ascending
};

struct CrashStatePlan {
    std::uint64_t seed = 1;
    std::size_t everySubsetUpTo = 3;  // stretches this short get every subset
    unsigned prefixesPerStretch = 3;
    unsigned randomSubsetsPerStretch = 10;
};

// The states a crash can leave, in the way of CrashMonkey. Each image keeps, independently of
// the others, everything before its own last fsync plus any part of what it received since.
// Planned: after each fsync (of any image, in log order), every image holding exactly its writes
// up to its own last fsync; within each stretch of one image's writes between two of its fsyncs,
// that image's earlier stretches plus part of the stretch, the other images at their last fsync
// before the stretch ends: every subset of a short stretch, else random prefixes (the disk wrote
// in order) and random subsets (its cache wrote in any order). With more than one image, each
// prefix comes once more with the other images holding everything they received until then.
// Random choices come from plan.seed only, so one log always gives the same states.
std::vector<CrashState> PlanCrashStates(const WriteLog& log, const CrashStatePlan& plan);

// Writes image as the snapshot of log image `logImage` with that image's writes of the state put
// on top, in log order.
void BuildCrashImage(const std::string& snapshot, const WriteLog& log, const CrashState& state,
                     const std::string& image, unsigned logImage = 0);

}  // namespace kadoro::crash
