// SPDX-License-Identifier: GPL-3.0-or-later
// The commit of groups of staged copies.
#include "convert/group_commit.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <memory>
#include <unordered_map>
#include <utility>

#include "platform/file_operations.h"
#include "platform/path_text.h"

namespace kadoro {

// One group between the flush of its data and its settlement.
class GroupCommit {
public:
    GroupCommit(std::vector<PendingCopy> group, CommitState& state)
        : group_(std::move(group)),
          state_(state),
          brokenBefore_(state.brokenChains),
          settled_(group_.size()),
          placed_(group_.size()) {
        for (std::size_t i = 0; i < group_.size(); ++i) {
            settled_[i].id = group_[i].id;
            settled_[i].placedName = group_[i].targetName;
        }
    }

    const DestinationFolder& folder() const { return *group_.front().folder; }

    // The copies not settled yet, placed or not.
    std::vector<StagedCopy*> Unsettled() {
        std::vector<StagedCopy*> copies;
        for (std::size_t i = 0; i < group_.size(); ++i) {
            if (IsOpen(i)) copies.push_back(&group_[i].staged);
        }
        return copies;
    }

    bool AllSettled() const { return done_.size() == group_.size(); }
    std::size_t OpenFiles() const { return filesClosed_ ? 0 : group_.size() - done_.size(); }

    void WithdrawBrokenChains() {
        for (std::size_t i = 0; i < group_.size(); ++i) {
            if (IsOpen(i) && ChainBroken(i)) Undo(i, CopySettlement::Withdrawn);
        }
    }

    // Takes in the chains that the group before broke when the flush it shares with this one
    // settled it. Nothing of this group has failed on its own at that point.
    void SeeEarlierFailures() { brokenBefore_ = state_.brokenChains; }

    // After the flush of the data: each copy whose own write-back is confirmed gets its name. A
    // failed flush fails them all.
    void PlaceDurableCopies(bool flushed) {
        if (!flushed) {
            FailEveryOpenCopy();
            return;
        }
        FailCopiesNotWrittenBack();
        PlaceInOrder();
    }

    // After the flush of the names, and of what the file system needs to keep the files behind
    // them (their link counts, written with the file where there is no journal): only now may
    // the sources go. A failed flush fails every copy it covered.
    void DeletePlacedSources(bool flushed) {
        if (!flushed) {
            FailEveryOpenCopy();
            return;
        }
        DeleteSourcesInOrder();
    }

    // Once placed, a copy's file is needed only where its name is made durable by flushing that
    // one file: a copy alone, or every copy where the file system's flush is not trusted.
    void CloseFilesUnlessNeeded() {
        if (group_.size() - done_.size() < 2 || folder().PlacementFlushNeedsFiles()) return;
        for (std::size_t i = 0; i < group_.size(); ++i) {
            if (IsOpen(i)) group_[i].folder->Close(group_[i].staged);
        }
        filesClosed_ = true;
    }

    std::vector<SettledCopy> TakeSettled() { return std::move(settled_); }

private:
    bool IsOpen(std::size_t i) const { return !done_.contains(i); }

    // Whether a copy before this one in its chain failed, in an earlier group or in this one.
    bool ChainBroken(std::size_t i) const {
        const CopyChain chain = group_[i].chain;
        if (chain == kNoChain) return false;
        if (brokenBefore_.contains(chain)) return true;
        const auto failed = firstFailure_.find(chain);
        return failed != firstFailure_.end() && failed->second < i;
    }

    void Settle(std::size_t i, CopySettlement settlement) {
        settled_[i].settlement = settlement;
        done_.insert(i);
        const CopyChain chain = group_[i].chain;
        if (settlement == CopySettlement::Committed || chain == kNoChain) return;
        state_.brokenChains.insert(chain);
        const auto [failed, first] = firstFailure_.emplace(chain, i);
        if (!first) failed->second = std::min(failed->second, i);
    }

    // Drops the copy, placed or not; its source stays.
    void Undo(std::size_t i, CopySettlement settlement) {
        const DestinationFolder& folder = *group_[i].folder;
        if (placed_[i]) {
            folder.Remove(group_[i].targetName);
            placed_[i] = false;
        } else {
            folder.Discard(group_[i].staged);
        }
        Settle(i, settlement);
    }

    // Within a chain, the first copy fails and the rest are withdrawn.
    void FailOrWithdraw(std::size_t i) {
        Undo(i, ChainBroken(i) ? CopySettlement::Withdrawn : CopySettlement::CopyFailed);
    }

    // A failed flush covers every copy not settled yet, placed or not.
    void FailEveryOpenCopy() {
        for (std::size_t i = 0; i < group_.size(); ++i) {
            if (IsOpen(i)) FailOrWithdraw(i);
        }
    }

    // A copy whose own file reports a failed write-back is not on disk, whatever the flush of
    // the whole file system said.
    void FailCopiesNotWrittenBack() {
        for (std::size_t i = 0; i < group_.size(); ++i) {
            if (IsOpen(i) && !group_[i].folder->ConfirmWrittenBack(group_[i].staged)) {
                FailOrWithdraw(i);
            }
        }
    }

    // Places the copy under its reserved name or, when another process took that name since it
    // was found free, under the next free suffix; never over anything.
    PlaceResult PlaceAtFreeName(PendingCopy& copy) {
        // Names are tried one by one; this many taken in a row means something else is wrong.
        constexpr int kMostTries = 100000;
        const std::string basePath = JoinFolderPath(copy.folder->path(), copy.baseName);
        for (int tries = 0;; ++tries) {
            const PlaceResult result = copy.folder->Place(copy.staged, copy.targetName);
            if (result != PlaceResult::TargetExists || copy.baseName.empty() ||
                tries == kMostTries) {
                return result;
            }
            int& next = state_.nextCounters[basePath];
            copy.counter = std::max(copy.counter + 1, next);
            next = copy.counter + 1;
            copy.targetName = CandidateName(copy.baseName, copy.counter, copy.kind);
        }
    }

    void PlaceInOrder() {
        for (std::size_t i = 0; i < group_.size(); ++i) {
            if (!IsOpen(i)) continue;
            if (ChainBroken(i)) {
                Undo(i, CopySettlement::Withdrawn);
                continue;
            }
            PendingCopy& copy = group_[i];
            if (PlaceAtFreeName(copy) == PlaceResult::Placed) {
                placed_[i] = true;
                settled_[i].placedName = copy.targetName;
            } else {
                FailOrWithdraw(i);
            }
        }
    }

    void DeleteSourcesInOrder() {
        for (std::size_t i = 0; i < group_.size(); ++i) {
            if (!IsOpen(i)) continue;
            if (ChainBroken(i)) {
                Undo(i, CopySettlement::Withdrawn);
                continue;
            }
            const PendingCopy& copy = group_[i];
            if (!copy.deleteSource) {
                Settle(i, CopySettlement::Committed);
                continue;
            }
            switch (DeleteFileChecked(copy.sourcePath, &copy.staged.source())) {
                case DeleteOutcome::Deleted:
                    settled_[i].sourceDeleted = true;
                    Settle(i, CopySettlement::Committed);
                    break;
                case DeleteOutcome::Changed:
                    // The name leads to another file now, or the file changed after its copy
                    // was verified. The copy is a durable, complete copy of the original, which
                    // may exist nowhere else any more: it stays, and so does the source.
                case DeleteOutcome::ReadOnly:
                case DeleteOutcome::Failed:
                    Settle(i, CopySettlement::DeleteFailed);
                    break;
            }
        }
    }

    std::vector<PendingCopy> group_;
    CommitState& state_;
    std::unordered_set<CopyChain> brokenBefore_;
    std::unordered_map<CopyChain, std::size_t> firstFailure_;  // index of its first failed copy
    std::vector<SettledCopy> settled_;
    std::vector<bool> placed_;
    std::unordered_set<std::size_t> done_;
    bool filesClosed_ = false;
};

namespace {

void Append(std::vector<SettledCopy>& to, std::vector<SettledCopy> from) {
    to.insert(to.end(), std::make_move_iterator(from.begin()), std::make_move_iterator(from.end()));
}

}  // namespace

std::vector<SettledCopy> CommitGroup(std::vector<PendingCopy>& group, CommitState& state) {
    if (group.empty()) return {};
    GroupCommit commit(std::move(group), state);
    commit.WithdrawBrokenChains();
    commit.PlaceDurableCopies(commit.folder().MakeDurable(commit.Unsettled()));
    commit.DeletePlacedSources(commit.folder().MakePlacementDurable(commit.Unsettled()));
    return commit.TakeSettled();
}

GroupCommitter::GroupCommitter() = default;
GroupCommitter::~GroupCommitter() = default;

std::size_t GroupCommitter::OpenFiles() const {
    return placed_ ? placed_->OpenFiles() : 0;
}

std::vector<SettledCopy> GroupCommitter::Commit(std::vector<PendingCopy> group) {
    std::vector<SettledCopy> settled;
    if (group.empty()) return settled;
    auto next = std::make_unique<GroupCommit>(std::move(group), state_);
    // A flush of another folder's file system would not cover the names placed last.
    if (placed_ && &placed_->folder() != &next->folder()) settled = FinishPlacement();
    next->WithdrawBrokenChains();
    const std::vector<StagedCopy*> data = next->Unsettled();
    if (placed_ && !data.empty() && !next->folder().PlacementFlushNeedsFiles()) {
        // One flush of the file system for this group's data and the names placed before.
        const bool flushed = next->folder().MakeDurableWithPlacement(data);
        placed_->DeletePlacedSources(flushed);
        Append(settled, placed_->TakeSettled());
        placed_.reset();
        next->SeeEarlierFailures();
        next->PlaceDurableCopies(flushed);
    } else {
        Append(settled, FinishPlacement());
        next->PlaceDurableCopies(next->folder().MakeDurable(data));
    }
    if (next->AllSettled()) {
        Append(settled, next->TakeSettled());
    } else {
        next->CloseFilesUnlessNeeded();
        placed_ = std::move(next);
    }
    return settled;
}

std::vector<SettledCopy> GroupCommitter::FinishPlacement() {
    if (!placed_) return {};
    placed_->DeletePlacedSources(placed_->folder().MakePlacementDurable(placed_->Unsettled()));
    std::vector<SettledCopy> settled = placed_->TakeSettled();
    placed_.reset();
    return settled;
}

}  // namespace kadoro
