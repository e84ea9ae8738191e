// SPDX-License-Identifier: GPL-3.0-or-later
// Committing groups of staged copies: one flush for all their data, each copy's own write-back
// confirmed, then their names in order, a flush that makes the names and everything behind them
// durable, and only then the deletion of their sources. One after the other, groups share that
// second flush with the next group's first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "convert/naming.h"
#include "platform/staged_copy.h"

namespace kadoro {

// Copies of one chain (the images of one .REL index, or the one copy of an image) stop at the
// first that fails, as a walk over them one by one would: the later ones are withdrawn.
using CopyChain = std::uint64_t;
inline constexpr CopyChain kNoChain = 0;

struct PendingCopy {
    std::uint64_t id = 0;
    std::shared_ptr<const DestinationFolder> folder;
    StagedCopy staged;
    std::string targetName;  // reserved for it in folder
    // Where targetName came from, so that a name another process took meanwhile can be passed
    // over to the next free suffix, as the search would have done.
    std::string baseName;
    FileKind kind = FileKind::J6i;
    int counter = 0;
    std::string sourcePath;
    bool deleteSource = false;
    CopyChain chain = kNoChain;
};

enum class CopySettlement {
    Committed,     // durable under its name; its source deleted when that was asked
    CopyFailed,    // nothing under its name; its source untouched
    DeleteFailed,  // durable under its name; its source could not be deleted, or is no longer
                   // the file that was copied
    Withdrawn,     // an earlier copy of its chain failed: not copied, source untouched
};

struct SettledCopy {
    std::uint64_t id = 0;
    CopySettlement settlement = CopySettlement::CopyFailed;
    bool sourceDeleted = false;
    std::string placedName;  // the name it got; differs from the reserved one when that was taken
};

// What the committer carries from one group to the next.
struct CommitState {
    std::unordered_set<CopyChain> brokenChains;  // chains that failed
    // Per base name in a folder, the suffix after the last one found taken by another process,
    // so that many copies passed over do not each try every taken suffix again.
    std::unordered_map<std::string, int> nextCounters;
};

// Commits the copies, all staged in one folder, in their order. A failed flush of the data or of
// the names cannot be laid at one copy's door: every copy it covers fails and its source stays.
// A copy whose own write-back failed fails alone.
std::vector<SettledCopy> CommitGroup(std::vector<PendingCopy>& group, CommitState& state);

class GroupCommit;

// Commits groups one after the other as CommitGroup does, with one flush of the file system per
// group where that flush is trusted: the flush that makes a group's data durable also makes the
// names of the group placed before it durable, and that group's sources are deleted only once
// that flush has returned. A group's copies therefore settle with the next group's flush, or
// with FinishPlacement. Where every file is flushed on its own, a group's names are made durable
// before the next group's data.
class GroupCommitter {
public:
    GroupCommitter();
    ~GroupCommitter();
    GroupCommitter(const GroupCommitter&) = delete;
    GroupCommitter& operator=(const GroupCommitter&) = delete;

    // Flushes the group's data, and with it the names of the group placed last when both lie in
    // one folder, settles that earlier group, then confirms and places this group. Returns the
    // copies settled now, every group's copies together and in their order.
    std::vector<SettledCopy> Commit(std::vector<PendingCopy> group);

    // Makes the names of the group placed last durable on their own and settles that group.
    std::vector<SettledCopy> FinishPlacement();

    // Whether a placed group waits for the flush of its names.
    bool PlacementPending() const { return placed_ != nullptr; }

    // Files that group still holds open: a group whose names are made durable by flushing each
    // file and then the folder (a group of one, or any group where the file system's own flush
    // is not trusted) keeps its files; the others close theirs once placed.
    std::size_t OpenFiles() const;

private:
    CommitState state_;
    std::unique_ptr<GroupCommit> placed_;
};

}  // namespace kadoro
