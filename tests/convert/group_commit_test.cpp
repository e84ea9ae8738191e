// SPDX-License-Identifier: GPL-3.0-or-later
// Committing groups of staged copies on real files: names in order, sources deleted only after,
// a name taken meanwhile passed over, a failing copy ending its chain, failed flushes failing the
// whole group, a failed write-back failing its copy alone; and groups one after the other, each
// group's names flushed with the next group's data.
#include "convert/group_commit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <utility>

#include "platform/fault_injection.h"
#include "platform/file_operations.h"
#include "support/fixture_files.h"
#include "support/temp_folder.h"

namespace kadoro {

// Lets gtest print settlements by name in failed comparisons. The array is indexed by the enum's
// value, so it must list the names in CopySettlement's order and grow with the enum.
void PrintTo(CopySettlement settlement, std::ostream* os) {
    constexpr const char* kNames[] = {"Committed", "CopyFailed", "DeleteFailed", "Withdrawn"};
    *os << kNames[static_cast<int>(settlement)];
}

namespace {

using Names = std::vector<std::string>;
using Settlements = std::vector<CopySettlement>;
// Copies sharing this chain number settle in order: once one of them fails or cannot drop its
// source, the later ones are withdrawn, as the chain tests below check.
constexpr CopyChain kIndexChain = 7;

class GroupCommitTest : public testing::Test {
protected:
    // Each test gets its own temporary folder with an opened destination "out" inside it. temp_ is
    // declared before folder_, so it already exists when this initializer runs.
    GroupCommitTest()
        : folder_(std::make_shared<const DestinationFolder>(
              *DestinationFolder::Open(temp_.MakeFolder("out")))) {}

    // Sources sit directly in the temporary folder beside the destinations, which is why Sources()
    // filters out names starting with "out".
    std::string Source(const std::string& name) { return temp_.Join(name); }

    // Writes the source and stages its copy under targetName.
    void Stage(const std::string& name, const std::string& targetName, CopyChain chain,
               bool deleteSource = true,
               const std::shared_ptr<const DestinationFolder>& folder = nullptr) {
        // Every byte of a source is its name's first letter, so a copy's content shows which
        // source it came from; for example, a.j6i must hold 1000 bytes of 'A'.
        test::WriteFileBytes(Source(name), test::Bytes(1000, static_cast<std::uint8_t>(name[0])));
        // Every source gets the same fixed last-write time.
        test::SetLastWriteTime(Source(name), 880293909);
        PendingCopy copy;
        // Ids count from 1 within the group being built and restart once the group is handed over.
        copy.id = group_.size() + 1;
        copy.folder = folder ? folder : folder_;
        // The copy is staged in the folder it targets, which may be a second destination. An
        // ASSERT in a void helper returns from the helper only, so the calling test goes on
        // without this copy.
        ASSERT_EQ(copy.folder->Stage(Source(name), targetName, copy.staged), StageResult::Staged);
        copy.targetName = targetName;
        // A copy is staged under its base name by default. The suffix test overrides baseName and
        // counter afterwards for a copy staged under an already suffixed name.
        copy.baseName = targetName;
        copy.kind = FileKind::J6i;
        copy.sourcePath = Source(name);
        copy.deleteSource = deleteSource;
        copy.chain = chain;
        group_.push_back(std::move(copy));
    }

    // Commits the staged group with one CommitGroup call. The fixture's CommitState persists
    // between calls, so a chain ended in one commit stays ended in the next. Settlements come back
    // in the group's order, and placed names are kept for the last commit only.
    Settlements Commit() {
        Settlements settlements;
        placedNames_.clear();
        for (const SettledCopy& settled : CommitGroup(group_, state_)) {
            settlements.push_back(settled.settlement);
            placedNames_.push_back(settled.placedName);
        }
        group_.clear();
        return settlements;
    }

    // Hands the staged copies to the committer as one group.
    Settlements CommitNext(GroupCommitter& committer) {
        // std::exchange hands over the whole group and leaves group_ empty for the next Stage
        // calls. The committer returns only the copies that settled in this call, which may
        // include an earlier group's copies.
        return SettlementsOf(committer.Commit(std::exchange(group_, {})));
    }
    // Drops placed names and everything else, leaving only the order of settlements to compare.
    static Settlements SettlementsOf(const std::vector<SettledCopy>& settled) {
        Settlements settlements;
        for (const SettledCopy& copy : settled)
            settlements.push_back(copy.settlement);
        return settlements;
    }

    // Lists the main destination only; copies staged into other folders are read through their own
    // paths.
    Names Out() const { return test::FolderEntries(folder_->path()); }
    Names Sources() const {
        Names names = test::FolderEntries(temp_.path());
        // Drops "out", "out2" and "out-each", the destination folders made inside the same
        // temporary folder.
        std::erase_if(names, [](const std::string& name) { return name.starts_with("out"); });
        return names;
    }

    test::TempFolder temp_;
    std::shared_ptr<const DestinationFolder> folder_;
    std::vector<PendingCopy> group_;
    CommitState state_;
    Names placedNames_;  // of the last commit
};

// Fails the write-back check of the copies whose number (counted from 1 in checking order) is
// listed.
FaultInjection FailWriteBackOf(std::vector<int> failing) {
    // The counter is held by a shared_ptr, so every copy of the lambda counts the same flushes
    // across the whole commit.
    auto checked = std::make_shared<int>(0);
    return {.afterCopyPiece = {}, .flushError = [checked, failing](FlushTarget target) {
                // Only write-back checks are counted; other flushes always succeed.
                if (target != FlushTarget::WrittenBack) return 0;
                // For example, with {2}, the first check returns 0, the second returns EIO, and
                // all later checks return 0.
                return std::find(failing.begin(), failing.end(), ++*checked) != failing.end() ? EIO
                                                                                              : 0;
            }};
}

TEST_F(GroupCommitTest, CopiesGetTheirNamesAndOnlyThenTheirSourcesGo) {
    // A's source goes only once a.j6i holds its bytes. B's deleteSource is false, so its source
    // stays even though its copy is committed.
    Stage("A.J6I", "a.j6i", 1);
    Stage("B.J6I", "b.j6i", 2, false);
    EXPECT_EQ(Commit(), (Settlements{CopySettlement::Committed, CopySettlement::Committed}));
    EXPECT_EQ(Out(), (Names{"a.j6i", "b.j6i"}));
    EXPECT_EQ(Sources(), Names{"B.J6I"});
    EXPECT_EQ(test::ReadFileBytes(folder_->path() + "/a.j6i"), test::Bytes(1000, 'A'));
}

TEST_F(GroupCommitTest, ANameTakenMeanwhileMovesTheCopyToTheNextFreeSuffix) {
    Stage("A.J6I", "a.j6i", kIndexChain);
    Stage("B.J6I", "b.j6i", kIndexChain);
    Stage("C.J6I", "b-001.j6i", kIndexChain);
    // C stands under the first suffixed name of b.j6i, so moving it must count on from that base
    // and counter.
    group_.back().baseName = "b.j6i";
    group_.back().counter = 1;
    // Another process takes both names that the run found free for B and C.
    test::WriteFileBytes(folder_->path() + "/b.j6i", {'o', 'l', 'd'});
    test::WriteFileBytes(folder_->path() + "/b-001.j6i", {'o', 'l', 'd'});

    EXPECT_EQ(Commit(), (Settlements{CopySettlement::Committed, CopySettlement::Committed,
                                     CopySettlement::Committed}));
    // a.j6i is still free and kept. B's b.j6i and C's b-001.j6i are both taken, so B moves to the
    // next free suffix, b-002, and C to b-003 after it; the other process's files are left
    // untouched.
    EXPECT_EQ(placedNames_, (Names{"a.j6i", "b-002.j6i", "b-003.j6i"}));
    EXPECT_EQ(test::ReadFileBytes(folder_->path() + "/b.j6i"), (test::Bytes{'o', 'l', 'd'}));
    EXPECT_EQ(test::ReadFileBytes(folder_->path() + "/b-002.j6i"), test::Bytes(1000, 'B'));
    EXPECT_EQ(test::ReadFileBytes(folder_->path() + "/b-003.j6i"), test::Bytes(1000, 'C'));
    EXPECT_TRUE(Sources().empty());
}

// The second write-back check belongs to B. B fails on its own, C after it on the same chain is
// withdrawn, while A (before the failure) and D (on no chain) are committed.
TEST_F(GroupCommitTest, ACopyWhoseWriteBackFailedFailsAloneAndWithdrawsTheRestOfItsChain) {
    Stage("A.J6I", "a.j6i", kIndexChain);
    Stage("B.J6I", "b.j6i", kIndexChain);
    Stage("C.J6I", "c.j6i", kIndexChain);
    Stage("D.J6I", "d.j6i", kNoChain);
    {
        const ScopedFaultInjection faults(FailWriteBackOf({2}));
        EXPECT_EQ(Commit(), (Settlements{CopySettlement::Committed, CopySettlement::CopyFailed,
                                         CopySettlement::Withdrawn, CopySettlement::Committed}));
    }
    EXPECT_EQ(Out(), (Names{"a.j6i", "d.j6i"}));
    EXPECT_EQ(Sources(), (Names{"B.J6I", "C.J6I"}));

    // A later commit through the same CommitState still withdraws copies on that chain, and E's
    // source stays.
    Stage("E.J6I", "e.j6i", kIndexChain);
    EXPECT_EQ(Commit(), Settlements{CopySettlement::Withdrawn}) << "the chain stays broken";
    EXPECT_EQ(Sources(), (Names{"B.J6I", "C.J6I", "E.J6I"}));
}

TEST_F(GroupCommitTest, ASourceThatCannotBeDeletedKeepsItsCopyAndEndsItsChain) {
    Stage("A.J6I", "a.j6i", kIndexChain);
    Stage("B.J6I", "b.j6i", kIndexChain);
    // With A's source made read-only before the commit, the test expects A's copy kept as
    // DeleteFailed along with its source, and B, later on the chain, withdrawn.
    test::SetPermissionBits(Source("A.J6I"), 0444);
    EXPECT_EQ(Commit(), (Settlements{CopySettlement::DeleteFailed, CopySettlement::Withdrawn}));
    EXPECT_EQ(Out(), Names{"a.j6i"}) << "the withdrawn copy's name is removed again";
    EXPECT_EQ(Sources(), (Names{"A.J6I", "B.J6I"}));
}

TEST_F(GroupCommitTest, ACopyOfASourceThatChangedAfterItWasVerifiedIsKeptAndTheSourceToo) {
    Stage("A.J6I", "a.j6i", kNoChain);
    Stage("B.J6I", "b.j6i", kNoChain);
    // A grows; a newer file is renamed over B's name.
    std::ofstream(Source("A.J6I"), std::ios::binary | std::ios::app) << "more";
    test::WriteFileBytes(Source("new"), test::Bytes(1000, 'N'));
    std::error_code renamed;
    std::filesystem::rename(Source("new"), Source("B.J6I"), renamed);
    ASSERT_FALSE(renamed) << renamed.message();

    EXPECT_EQ(Commit(), (Settlements{CopySettlement::DeleteFailed, CopySettlement::DeleteFailed}));
    EXPECT_EQ(test::ReadFileBytes(folder_->path() + "/a.j6i"), test::Bytes(1000, 'A'))
        << "the durable copy of the original stays";
    EXPECT_EQ(test::ReadFileBytes(folder_->path() + "/b.j6i"), test::Bytes(1000, 'B'));
    EXPECT_EQ(test::ReadFileBytes(Source("A.J6I")).size(), 1004u);
    EXPECT_EQ(test::ReadFileBytes(Source("B.J6I")), test::Bytes(1000, 'N'));
}

// Fails the flush of the whole file system with the given number (counted from 1).
FaultInjection FailFileSystemFlush(int failing) {
    auto flushes = std::make_shared<int>(0);
    return {.afterCopyPiece = {}, .flushError = [flushes, failing](FlushTarget target) {
                return target == FlushTarget::FileSystem && ++*flushes == failing ? EIO : 0;
            }};
}

TEST_F(GroupCommitTest, AFailedFlushFailsEveryCopyItCoversAndKeepsEverySource) {
    // The first flush makes the data durable, the second the names placed.
    for (const int failing : {1, 2}) {
        // Each round builds a new injection with a fresh counter, and the group is staged anew.
        // Either failing flush leaves no name placed and every source kept.
        const ScopedFaultInjection faults(FailFileSystemFlush(failing));
        Stage("A.J6I", "a.j6i", kNoChain);
        Stage("B.J6I", "b.j6i", kNoChain);
        EXPECT_EQ(Commit(), (Settlements{CopySettlement::CopyFailed, CopySettlement::CopyFailed}))
            << "flush " << failing;
        EXPECT_TRUE(Out().empty());
        EXPECT_EQ(Sources(), (Names{"A.J6I", "B.J6I"}));
    }
}

// A copy committed alone gets flushes of its own file and folder instead of a file-system flush.
// Failing the file's second flush, or the folder's, fails the copy, removes its name and keeps its
// source.
TEST_F(GroupCommitTest, AGroupOfOneFlushesItsFileAndFolderAfterPlacing) {
    for (const FlushTarget failing : {FlushTarget::File, FlushTarget::Folder}) {
        // Each round records its own flushes; the shared_ptr lets every copy of the lambda append
        // to one list.
        auto flushes = std::make_shared<std::vector<FlushTarget>>();
        const ScopedFaultInjection faults(
            {.afterCopyPiece = {}, .flushError = [flushes, failing](FlushTarget target) {
                 flushes->push_back(target);
                 // The file's second flush is the one after its link.
                 const bool fileAfterLink =
                     target == FlushTarget::File &&
                     std::count(flushes->begin(), flushes->end(), FlushTarget::File) == 2;
                 return (failing == FlushTarget::File ? fileAfterLink : target == failing) ? EIO
                                                                                           : 0;
             }});
        Stage("A.J6I", "a.j6i", kNoChain);
        EXPECT_EQ(Commit(), Settlements{CopySettlement::CopyFailed});
        EXPECT_TRUE(Out().empty());
        EXPECT_EQ(Sources(), Names{"A.J6I"});
    }
}

// Records every flush's target and fails none, or the flush of the whole file system with the
// given number (counted from 1).
FaultInjection RecordFlushes(std::shared_ptr<std::vector<FlushTarget>> flushes,
                             int failingFileSystemFlush = 0) {
    // Write-back checks are left out of the record so the expected lists show only real flushes.
    // The count includes the flush being recorded, so it starts at 1 and the default 0 never fails
    // anything.
    return {
        .afterCopyPiece = {}, .flushError = [flushes, failingFileSystemFlush](FlushTarget target) {
            if (target == FlushTarget::WrittenBack) return 0;
            flushes->push_back(target);
            const auto fileSystemFlushes =
                std::count(flushes->begin(), flushes->end(), FlushTarget::FileSystem);
            return target == FlushTarget::FileSystem && fileSystemFlushes == failingFileSystemFlush
                       ? EIO
                       : 0;
        }};
}

using Targets = std::vector<FlushTarget>;

// GroupCommitter defers each group's names: they become durable through the file-system flush that
// also covers the next group's data, and only then do their sources go. Two groups thus need three
// flushes instead of four.
TEST_F(GroupCommitTest, EachGroupsNamesAreFlushedWithTheNextGroupsDataBeforeItsSourcesGo) {
    auto flushes = std::make_shared<Targets>();
    const ScopedFaultInjection faults(RecordFlushes(flushes));
    GroupCommitter committer;
    Stage("A.J6I", "a.j6i", kNoChain);
    Stage("B.J6I", "b.j6i", kNoChain);
    EXPECT_TRUE(CommitNext(committer).empty()) << "placed, but their names are not durable yet";
    EXPECT_TRUE(committer.PlacementPending());
    // A group of two relies on the file-system flush, so none of its files stays open.
    EXPECT_EQ(committer.OpenFiles(), 0u);
    EXPECT_EQ(Out(), (Names{"a.j6i", "b.j6i"}));
    EXPECT_EQ(Sources(), (Names{"A.J6I", "B.J6I"}));

    Stage("C.J6I", "c.j6i", kNoChain);
    Stage("D.J6I", "d.j6i", kNoChain);
    EXPECT_EQ(CommitNext(committer),
              (Settlements{CopySettlement::Committed, CopySettlement::Committed}));
    EXPECT_EQ(Out(), (Names{"a.j6i", "b.j6i", "c.j6i", "d.j6i"}));
    EXPECT_EQ(Sources(), (Names{"C.J6I", "D.J6I"}));

    // FinishPlacement settles the last group with a flush of its own.
    EXPECT_EQ(SettlementsOf(committer.FinishPlacement()),
              (Settlements{CopySettlement::Committed, CopySettlement::Committed}));
    EXPECT_FALSE(committer.PlacementPending());
    EXPECT_TRUE(Sources().empty());
    EXPECT_EQ(*flushes,
              (Targets{FlushTarget::FileSystem, FlushTarget::FileSystem, FlushTarget::FileSystem}))
        << "one flush per group and one for the last group's names";
}

// The second file-system flush is the shared one. Its failure fails the first group, whose names
// it was to make durable, and the second, whose data it covered. Every placed name is removed, and
// all four sources stay.
TEST_F(GroupCommitTest, AFailedSharedFlushFailsThePlacedGroupAndTheNextOne) {
    auto flushes = std::make_shared<Targets>();
    const ScopedFaultInjection faults(RecordFlushes(flushes, 2));
    GroupCommitter committer;
    Stage("A.J6I", "a.j6i", kNoChain);
    Stage("B.J6I", "b.j6i", kNoChain);
    EXPECT_TRUE(CommitNext(committer).empty());
    Stage("C.J6I", "c.j6i", kNoChain);
    Stage("D.J6I", "d.j6i", kNoChain);
    EXPECT_EQ(CommitNext(committer),
              (Settlements{CopySettlement::CopyFailed, CopySettlement::CopyFailed,
                           CopySettlement::CopyFailed, CopySettlement::CopyFailed}));
    EXPECT_FALSE(committer.PlacementPending());
    EXPECT_TRUE(Out().empty()) << "the names placed before the failed flush are removed";
    EXPECT_EQ(Sources(), (Names{"A.J6I", "B.J6I", "C.J6I", "D.J6I"}));
}

// A's chain ends only when its source cannot be deleted during the second commit. By then, B on
// the same chain is already in the next group, so FinishPlacement withdraws it and keeps its
// source.
TEST_F(GroupCommitTest, AChainThatTheSharedFlushEndsIsWithdrawnFromTheNextGroup) {
    GroupCommitter committer;
    Stage("A.J6I", "a.j6i", kIndexChain);
    Stage("X.J6I", "x.j6i", kNoChain);
    EXPECT_TRUE(CommitNext(committer).empty());
    test::SetPermissionBits(Source("A.J6I"), 0444);
    Stage("B.J6I", "b.j6i", kIndexChain);
    Stage("C.J6I", "c.j6i", kNoChain);
    EXPECT_EQ(CommitNext(committer),
              (Settlements{CopySettlement::DeleteFailed, CopySettlement::Committed}));
    EXPECT_EQ(SettlementsOf(committer.FinishPlacement()),
              (Settlements{CopySettlement::Withdrawn, CopySettlement::Committed}));
    EXPECT_EQ(Out(), (Names{"a.j6i", "c.j6i", "x.j6i"}));
    EXPECT_EQ(Sources(), (Names{"A.J6I", "B.J6I"}));
}

TEST_F(GroupCommitTest, AGroupOfOneKeepsItsFileForItsOwnFlushOrSharesTheNext) {
    auto flushes = std::make_shared<Targets>();
    const ScopedFaultInjection faults(RecordFlushes(flushes));
    GroupCommitter committer;
    Stage("A.J6I", "a.j6i", kNoChain);
    EXPECT_TRUE(CommitNext(committer).empty());
    // Unlike a larger group, a group of one keeps its file open for the flush after its link.
    EXPECT_EQ(committer.OpenFiles(), 1u);
    EXPECT_EQ(SettlementsOf(committer.FinishPlacement()), Settlements{CopySettlement::Committed});
    EXPECT_EQ(*flushes, (Targets{FlushTarget::File, FlushTarget::File, FlushTarget::Folder}))
        << "alone: its data, then its link count and its name";

    // B's data gets its own file flush. Committing C then flushes the whole file system once,
    // making B's name and C's data durable together, and FinishPlacement flushes C's file and
    // folder.
    flushes->clear();
    Stage("B.J6I", "b.j6i", kNoChain);
    EXPECT_TRUE(CommitNext(committer).empty());
    Stage("C.J6I", "c.j6i", kNoChain);
    EXPECT_EQ(CommitNext(committer), Settlements{CopySettlement::Committed});
    EXPECT_EQ(Sources(), Names{"C.J6I"});
    EXPECT_EQ(SettlementsOf(committer.FinishPlacement()), Settlements{CopySettlement::Committed});
    EXPECT_EQ(*flushes, (Targets{FlushTarget::File, FlushTarget::FileSystem, FlushTarget::File,
                                 FlushTarget::Folder}));
    EXPECT_EQ(Out(), (Names{"a.j6i", "b.j6i", "c.j6i"}));
}

TEST_F(GroupCommitTest, NamesPlacedInAnotherFolderAreFlushedOnTheirOwnFirst) {
    auto flushes = std::make_shared<Targets>();
    const ScopedFaultInjection faults(RecordFlushes(flushes));
    const auto other = std::make_shared<const DestinationFolder>(
        *DestinationFolder::Open(temp_.MakeFolder("out2")));
    GroupCommitter committer;
    Stage("A.J6I", "a.j6i", kNoChain);
    Stage("B.J6I", "b.j6i", kNoChain);
    EXPECT_TRUE(CommitNext(committer).empty());
    // C and D go to out2, so the second group targets a different folder than the names just
    // placed in out. Those names get a file-system flush of their own before out2's data is
    // flushed.
    Stage("C.J6I", "c.j6i", kNoChain, true, other);
    Stage("D.J6I", "d.j6i", kNoChain, true, other);
    EXPECT_EQ(CommitNext(committer),
              (Settlements{CopySettlement::Committed, CopySettlement::Committed}));
    EXPECT_EQ(*flushes,
              (Targets{FlushTarget::FileSystem, FlushTarget::FileSystem, FlushTarget::FileSystem}))
        << "the first group's names, then the second group's data";
    EXPECT_EQ(Sources(), (Names{"C.J6I", "D.J6I"}));
    EXPECT_EQ(SettlementsOf(committer.FinishPlacement()).size(), 2u);
    EXPECT_EQ(test::FolderEntries(other->path()), (Names{"c.j6i", "d.j6i"}));
    EXPECT_TRUE(Sources().empty());
}

// A folder whose file system's own flush is not trusted (FUSE, network): each copy is flushed on
// its own, and after placing, each file again and then the folder, before any source goes.
class EachFileGroupCommitTest : public GroupCommitTest {
protected:
    // Staging into unnamed temporaries with per-file flush scope means this folder is never
    // flushed as a whole file system, as the last check of the next test confirms.
    EachFileGroupCommitTest()
        : eachFile_(std::make_shared<const DestinationFolder>(*DestinationFolder::OpenWithMethod(
              temp_.MakeFolder("out-each"), StagingMethod::UnnamedTemporary,
              FlushScope::EachFile))) {}

    void StageEach(const std::string& name) {
        // Sources here are named by a bare letter, and each copy is that letter plus ".j6i".
        Stage(name, name + ".j6i", kNoChain, true, eachFile_);
    }
    Names Placed() const { return test::FolderEntries(eachFile_->path()); }

    std::shared_ptr<const DestinationFolder> eachFile_;
};

TEST_F(EachFileGroupCommitTest, EveryCopyAndThenTheFolderAreFlushedBeforeItsSourceGoes) {
    auto flushes = std::make_shared<Targets>();
    const ScopedFaultInjection faults(RecordFlushes(flushes));
    GroupCommitter committer;
    StageEach("A");
    StageEach("B");
    EXPECT_TRUE(CommitNext(committer).empty());
    EXPECT_EQ(committer.OpenFiles(), 2u) << "each placed file is flushed once more";
    // Placing the first group flushes only each copy's data; their names wait for the next commit.
    EXPECT_EQ(*flushes, (Targets{FlushTarget::File, FlushTarget::File}));
    EXPECT_EQ(Sources(), (Names{"A", "B"}));

    flushes->clear();
    StageEach("C");
    StageEach("D");
    EXPECT_EQ(CommitNext(committer),
              (Settlements{CopySettlement::Committed, CopySettlement::Committed}));
    EXPECT_EQ(*flushes, (Targets{FlushTarget::File, FlushTarget::File, FlushTarget::Folder,
                                 FlushTarget::File, FlushTarget::File}))
        << "the placed group's files and folder, then the next group's data";
    EXPECT_EQ(Sources(), (Names{"C", "D"}));

    EXPECT_EQ(SettlementsOf(committer.FinishPlacement()).size(), 2u);
    EXPECT_TRUE(Sources().empty());
    EXPECT_EQ(Placed(), (Names{"A.j6i", "B.j6i", "C.j6i", "D.j6i"}));
    EXPECT_EQ(std::count(flushes->begin(), flushes->end(), FlushTarget::FileSystem), 0);
}

// Fails the flush of the given target with the given number (counted from 1).
FaultInjection FailFlush(FlushTarget failing, int number) {
    auto flushes = std::make_shared<int>(0);
    return {.afterCopyPiece = {}, .flushError = [flushes, failing, number](FlushTarget target) {
                // Flushes of other targets pass without being counted, so number N means the Nth
                // flush of that target alone.
                return target == failing && ++*flushes == number ? EIO : 0;
            }};
}

TEST_F(EachFileGroupCommitTest, AFailedFlushFailsTheCopiesItCoversAndKeepsTheirSources) {
    struct Case {
        const char* what;
        FlushTarget target;
        int number;
        Settlements expected;
        Names placed;
    };
    // With three copies, File flushes 1 to 3 are the copies' data, and flush 4 is the first placed
    // file's second flush. A failed data flush fails that copy alone, while a failure after
    // placing fails all three, since their names depend on the same later flushes.
    const Case cases[] = {
        {"the second copy's data",
         FlushTarget::File,
         2,
         {CopySettlement::Committed, CopySettlement::CopyFailed, CopySettlement::Committed},
         {"A.j6i", "C.j6i"}},
        {"the first file after placing",
         FlushTarget::File,
         4,
         {CopySettlement::CopyFailed, CopySettlement::CopyFailed, CopySettlement::CopyFailed},
         {}},
        {"the folder after placing",
         FlushTarget::Folder,
         1,
         {CopySettlement::CopyFailed, CopySettlement::CopyFailed, CopySettlement::CopyFailed},
         {}},
    };
    for (const Case& one : cases) {
        SCOPED_TRACE(one.what);
        const ScopedFaultInjection faults(FailFlush(one.target, one.number));
        StageEach("A");
        StageEach("B");
        StageEach("C");
        EXPECT_EQ(Commit(), one.expected);
        EXPECT_EQ(Placed(), one.placed);
        // The sources expected to remain are exactly those whose copy was not placed.
        Names kept = {"A", "B", "C"};
        std::erase_if(kept, [&](const std::string& name) {
            return std::find(one.placed.begin(), one.placed.end(), name + ".j6i") !=
                   one.placed.end();
        });
        EXPECT_EQ(Sources(), kept);
        // The placed copies are removed so the next case starts with an empty folder; the sources
        // that went are written again by StageEach.
        for (const std::string& name : test::FolderEntries(eachFile_->path()))
            std::filesystem::remove(eachFile_->path() + "/" + name);
    }
}

}  // namespace
}  // namespace kadoro
