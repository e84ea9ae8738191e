// Crash states rebuilt from a write log: which writes reached the disk before the power went,
// and the image that results when they are put on top of the snapshot.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kadoro::crash {

struct LoggedWrite {
    std::uint64_t offset = 0;
    std::size_t dataStart = 0;  // where its bytes are in WriteLog::data
    std::size_t length = 0;
};

struct WriteLog {
    std::vector<LoggedWrite> writes;
    std::vector<std::size_t> fsyncs;  // for each fsync, the number of writes logged before it
    std::size_t flushes = 0;          // closes of the image (markers only)
    std::vector<std::uint8_t> data;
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

// The states a crash can leave, in the way of CrashMonkey: after each fsync everything before it
// persisted; within each stretch of writes between two fsyncs, everything of the stretches
// before it plus part of the stretch: every subset of a short stretch, else random prefixes (the
// disk wrote in order) and random subsets (its cache wrote in any order). Random choices come
// from plan.seed only, so one log always gives the same states.
std::vector<CrashState> PlanCrashStates(const WriteLog& log, const CrashStatePlan& plan);

// Writes image as snapshot with the state's writes put on top, in log order.
void BuildCrashImage(const std::string& snapshot, const WriteLog& log, const CrashState& state,
                     const std::string& image);

}  // namespace kadoro::crash
