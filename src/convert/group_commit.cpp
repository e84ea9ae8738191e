// The commit of one group of staged copies.
#include "convert/group_commit.h"

#include <algorithm>
#include <cstddef>
#include <unordered_map>

#include "platform/file_operations.h"

namespace kadoro {
namespace {

class GroupCommit {
public:
    GroupCommit(std::vector<PendingCopy>& group, CommitState& state)
        : group_(group),
          state_(state),
          brokenBefore_(state.brokenChains),
          settled_(group.size()),
          placed_(group.size()) {
        for (std::size_t i = 0; i < group_.size(); ++i) {
            settled_[i].id = group_[i].id;
            settled_[i].placedName = group_[i].targetName;
        }
    }

    std::vector<SettledCopy> Run() {
        const DestinationFolder& folder = *group_.front().folder;
        WithdrawBrokenChains();
        if (!folder.MakeDurable(Unsettled())) {
            FailEveryOpenCopy();
            return settled_;
        }
        FailCopiesNotWrittenBack();
        PlaceInOrder();
        // The names, and what the file system needs to keep the files behind them (their link
        // counts, written with the file where there is no journal), before any source goes.
        if (!folder.MakePlacementDurable(Unsettled())) {
            FailEveryOpenCopy();
            return settled_;
        }
        DeleteSourcesInOrder();
        return settled_;
    }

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

    void WithdrawBrokenChains() {
        for (std::size_t i = 0; i < group_.size(); ++i) {
            if (ChainBroken(i)) Undo(i, CopySettlement::Withdrawn);
        }
    }

    std::vector<StagedCopy*> Unsettled() {
        std::vector<StagedCopy*> copies;
        for (std::size_t i = 0; i < group_.size(); ++i) {
            if (IsOpen(i)) copies.push_back(&group_[i].staged);
        }
        return copies;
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
        const std::string basePath = copy.folder->path() + '/' + copy.baseName;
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

    std::vector<PendingCopy>& group_;
    CommitState& state_;
    const std::unordered_set<CopyChain> brokenBefore_;
    std::unordered_map<CopyChain, std::size_t> firstFailure_;  // index of its first failed copy
    std::vector<SettledCopy> settled_;
    std::vector<bool> placed_;
    std::unordered_set<std::size_t> done_;
};

}  // namespace

std::vector<SettledCopy> CommitGroup(std::vector<PendingCopy>& group, CommitState& state) {
    if (group.empty()) return {};
    return GroupCommit(group, state).Run();
}

}  // namespace kadoro
