// SPDX-License-Identifier: GPL-3.0-or-later
// The copies of a run between staging and their durable names: the run's own thread stages them,
// a committer thread commits them in groups while the next ones are being copied.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "convert/group_commit.h"

namespace kadoro {

enum class CommitPace {
    EachCopy,  // every copy is committed before Submit returns, on the caller's thread
    Grouped,   // copies are committed in groups by a thread of their own
};

class CopyPipeline {
public:
    explicit CopyPipeline(CommitPace pace);
    // Commits whatever is still staged.
    ~CopyPipeline();
    CopyPipeline(const CopyPipeline&) = delete;
    CopyPipeline& operator=(const CopyPipeline&) = delete;

    // Hands a staged copy on. When too many staged files are open, waits for a group to commit.
    void Submit(PendingCopy copy);

    // The copies settled since the last call, in the order they were handed on. With waitForAll,
    // first commits everything handed on so far, without waiting for a group to fill.
    std::vector<SettledCopy> TakeSettled(bool waitForAll);

private:
    void CommitLoop();
    // Under the lock: whether the committer should commit what is queued now.
    bool GroupReady() const;
    // Under the lock: whether the names placed last should be flushed now rather than with the
    // next group's data.
    bool PlacementWanted() const;
    // Under the lock: takes in what a call of the committer settled, and the files it still
    // holds after having held filesBefore.
    void Account(std::vector<SettledCopy> settled, std::size_t filesBefore);

    const CommitPace pace_;
    const std::size_t maxOpenFiles_;
    std::mutex mutex_;
    // A plain condition variable and an explicit stop flag: waits that also watch a stop token
    // (condition_variable_any) have been seen to hang under some thread libraries.
    std::condition_variable changed_;
    bool stopping_ = false;
    std::deque<PendingCopy> queue_;
    std::chrono::steady_clock::time_point oldestQueued_;
    std::chrono::steady_clock::time_point placedAt_;
    std::vector<SettledCopy> settled_;
    std::size_t inFlight_ = 0;   // handed on, not settled yet
    std::size_t openFiles_ = 0;  // of those, the ones whose staged file is still open
    std::size_t urgentWaiters_ = 0;
    GroupCommitter committer_;     // used by the committer thread only, or by Submit for EachCopy
    std::thread committerThread_;  // stopped and joined by the destructor
};

}  // namespace kadoro
