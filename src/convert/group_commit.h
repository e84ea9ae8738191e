// Committing a group of staged copies: one flush for all their data, each copy's own write-back
// confirmed, then their names in order, one flush that makes the names and everything behind
// them durable, and only then the deletion of their sources.
#pragma once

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

}  // namespace kadoro
