// SPDX-License-Identifier: GPL-3.0-or-later
// The committer thread and the hand-over between it and the run.
#include "convert/copy_pipeline.h"

#include <utility>

namespace kadoro {
namespace {

// A group is committed when this many copies wait, or when its oldest copy has waited this long:
// big enough that one flush serves many files, short enough that the log keeps moving.
constexpr std::size_t kGroupSize = 128;
constexpr auto kGroupWait = std::chrono::milliseconds(50);

}  // namespace

CopyPipeline::CopyPipeline(CommitPace pace) : pace_(pace), maxOpenFiles_(MaxOpenStagedCopies()) {
    if (pace_ == CommitPace::Grouped) {
        committerThread_ = std::thread([this] { CommitLoop(); });
    }
}

CopyPipeline::~CopyPipeline() {
    TakeSettled(true);
    if (!committerThread_.joinable()) return;
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    committerThread_.join();
}

void CopyPipeline::Submit(PendingCopy copy) {
    if (pace_ == CommitPace::EachCopy) {
        std::vector<PendingCopy> group;
        group.push_back(std::move(copy));
        auto settled = committer_.Commit(std::move(group));
        auto placed = committer_.FinishPlacement();
        const std::lock_guard lock(mutex_);
        settled_.insert(settled_.end(), settled.begin(), settled.end());
        settled_.insert(settled_.end(), placed.begin(), placed.end());
        return;
    }
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return openFiles_ < maxOpenFiles_; });
    const bool wasEmpty = queue_.empty();
    if (wasEmpty) oldestQueued_ = std::chrono::steady_clock::now();
    queue_.push_back(std::move(copy));
    ++inFlight_;
    ++openFiles_;
    // The committer waits for a first copy, then for a full group or its time: waking it for
    // every copy in between would cost a thread switch per file.
    if (wasEmpty || GroupReady()) changed_.notify_all();
}

std::vector<SettledCopy> CopyPipeline::TakeSettled(bool waitForAll) {
    std::unique_lock lock(mutex_);
    if (waitForAll && inFlight_ > 0) {
        ++urgentWaiters_;
        changed_.notify_all();
        changed_.wait(lock, [this] { return inFlight_ == 0; });
        --urgentWaiters_;
    }
    return std::exchange(settled_, {});
}

bool CopyPipeline::GroupReady() const {
    // A full group, or a run that cannot stage more before something is committed.
    return queue_.size() >= kGroupSize || openFiles_ >= maxOpenFiles_ || urgentWaiters_ > 0 ||
           stopping_;
}

bool CopyPipeline::PlacementWanted() const {
    return urgentWaiters_ > 0 || openFiles_ >= maxOpenFiles_;
}

void CopyPipeline::Account(std::vector<SettledCopy> settled, std::size_t filesBefore) {
    openFiles_ -= filesBefore - committer_.OpenFiles();
    inFlight_ -= settled.size();
    settled_.insert(settled_.end(), settled.begin(), settled.end());
    changed_.notify_all();
}

void CopyPipeline::CommitLoop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(
            lock, [this] { return !queue_.empty() || committer_.PlacementPending() || stopping_; });
        if (queue_.empty()) {
            if (!committer_.PlacementPending()) return;  // asked to stop, nothing left
            // The names placed last are flushed with the next group's data when one comes soon;
            // else on their own.
            changed_.wait_until(lock, placedAt_ + kGroupWait, [this] {
                return !queue_.empty() || PlacementWanted() || stopping_;
            });
            if (queue_.empty()) {
                const std::size_t filesBefore = committer_.OpenFiles();
                lock.unlock();
                auto settled = committer_.FinishPlacement();
                lock.lock();
                Account(std::move(settled), filesBefore);
                continue;
            }
        }
        changed_.wait_until(lock, oldestQueued_ + kGroupWait, [this] { return GroupReady(); });

        // One group commits into one folder.
        std::vector<PendingCopy> group;
        const DestinationFolder* folder = queue_.front().folder.get();
        while (!queue_.empty() && group.size() < kGroupSize &&
               queue_.front().folder.get() == folder) {
            group.push_back(std::move(queue_.front()));
            queue_.pop_front();
        }
        if (!queue_.empty()) oldestQueued_ = std::chrono::steady_clock::now();

        const std::size_t filesBefore = committer_.OpenFiles() + group.size();
        lock.unlock();
        auto settled = committer_.Commit(std::move(group));
        lock.lock();
        Account(std::move(settled), filesBefore);
        placedAt_ = std::chrono::steady_clock::now();
    }
}

}  // namespace kadoro
