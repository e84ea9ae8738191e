// SPDX-License-Identifier: GPL-3.0-or-later
// Committing groups of staged copies on Windows, where each copy and its folder are flushed on
// their own (no flush of a whole volume): whichever of those flushes fails, every copy it covers
// fails, nothing stays under their names and every source stays; a group's names are flushed
// with the next group's data, and only then do its sources go.
#include "convert/group_commit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <utility>

#include "platform/fault_injection.h"
#include "support/fixture_files.h"
#include "support/temp_folder.h"

namespace kadoro {

static void PrintTo(CopySettlement settlement, std::ostream* os) {
    constexpr const char* kNames[] = {"Committed", "CopyFailed", "DeleteFailed", "Withdrawn"};
    *os << kNames[static_cast<int>(settlement)];
}

static void PrintTo(FlushTarget target, std::ostream* os) {
    constexpr const char* kNames[] = {"File", "Folder", "FileSystem", "WrittenBack"};
    *os << kNames[static_cast<int>(target)];
}

namespace {

using Names = std::vector<std::string>;
using Settlements = std::vector<CopySettlement>;
using Targets = std::vector<FlushTarget>;

// Records the target of every flush but the write-back checks, and fails the flush of the given
// target with the given number (counted from 1 per target), if any.
FaultInjection RecordFlushes(std::shared_ptr<Targets> flushes, FlushTarget failingTarget = {},
                             int failingNumber = 0) {
    return {.afterCopyPiece = {},
            .flushError = [flushes, failingTarget, failingNumber](FlushTarget target) {
                if (target == FlushTarget::WrittenBack) return 0;
                flushes->push_back(target);
                const auto number = std::count(flushes->begin(), flushes->end(), target);
                return target == failingTarget && number == failingNumber ? 5 : 0;
            }};
}

class GroupCommitWindowsTest : public testing::Test {
protected:
    GroupCommitWindowsTest()
        : folder_(std::make_shared<const DestinationFolder>(
              *DestinationFolder::Open(temp_.MakeFolder("出力")))) {}

    std::string Source(const std::string& name) const { return temp_.Join(name); }

    // Writes the source and stages its copy under its name in lower case; its source is deleted
    // once the copy is committed.
    void Stage(const std::string& name) {
        test::WriteFileBytes(Source(name), test::Bytes(1000, static_cast<std::uint8_t>(name[0])));
        PendingCopy copy;
        copy.id = group_.size() + 1;
        copy.folder = folder_;
        std::string target = name;
        std::transform(target.begin(), target.end(), target.begin(),
                       [](char c) { return static_cast<char>(std::tolower(c)); });
        ASSERT_EQ(folder_->Stage(Source(name), target, copy.staged), StageResult::Staged);
        copy.targetName = target;
        copy.baseName = target;
        copy.sourcePath = Source(name);
        copy.deleteSource = true;
        group_.push_back(std::move(copy));
    }

    Settlements Commit() { return SettlementsOf(CommitGroup(group_, state_)); }
    Settlements CommitNext(GroupCommitter& committer) {
        return SettlementsOf(committer.Commit(std::exchange(group_, {})));
    }
    static Settlements SettlementsOf(const std::vector<SettledCopy>& settled) {
        Settlements settlements;
        for (const SettledCopy& copy : settled)
            settlements.push_back(copy.settlement);
        return settlements;
    }

    Names Out() const { return test::FolderEntries(folder_->path()); }
    Names Sources() const {
        Names names = test::FolderEntries(temp_.path());
        std::erase(names, "出力");
        return names;
    }

    test::TempFolder temp_;
    std::shared_ptr<const DestinationFolder> folder_;
    std::vector<PendingCopy> group_;
    CommitState state_;
};

struct FailureCase {
    const char* name;
    int groups;  // 1: one group committed at once; 2: two groups, the second's flush shared
    FlushTarget target;
    int number;
    friend void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }
};

class GroupCommitWindowsFailureTest : public GroupCommitWindowsTest,
                                      public testing::WithParamInterface<FailureCase> {};

TEST_P(GroupCommitWindowsFailureTest, AFailedFlushFailsEveryCopyItCoversAndKeepsEverySource) {
    auto flushes = std::make_shared<Targets>();
    const ScopedFaultInjection faults(RecordFlushes(flushes, GetParam().target, GetParam().number));
    Stage("A.J6I");
    Stage("B.J6I");
    Settlements settlements;
    if (GetParam().groups == 1) {
        settlements = Commit();
    } else {
        GroupCommitter committer;
        EXPECT_TRUE(CommitNext(committer).empty());
        Stage("C.J6I");
        Stage("D.J6I");
        settlements = CommitNext(committer);
        EXPECT_FALSE(committer.PlacementPending());
    }
    EXPECT_EQ(settlements, Settlements(2 * GetParam().groups, CopySettlement::CopyFailed))
        << testing::PrintToString(*flushes);
    EXPECT_TRUE(Out().empty()) << "no name stays, placed or not";
    const Names all = {"A.J6I", "B.J6I", "C.J6I", "D.J6I"};
    EXPECT_EQ(Sources(), Names(all.begin(), all.begin() + 2 * GetParam().groups));
}

// One group: each copy's data (File 1, 2), then after placing each file (File 3, 4) and the
// folder. Two groups: the first's data (File 1, 2), then the second's (File 3, 4) and the folder,
// which also carries the first group's names.
INSTANTIATE_TEST_SUITE_P(
    Flushes, GroupCommitWindowsFailureTest,
    testing::Values(FailureCase{"FirstCopysData", 1, FlushTarget::File, 1},
                    FailureCase{"SecondCopysData", 1, FlushTarget::File, 2},
                    FailureCase{"FileAfterPlacing", 1, FlushTarget::File, 3},
                    FailureCase{"FolderAfterPlacing", 1, FlushTarget::Folder, 1},
                    FailureCase{"NextGroupsData", 2, FlushTarget::File, 3},
                    FailureCase{"FolderWithTheNextGroupsData", 2, FlushTarget::Folder, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GroupCommitWindowsTest, EachGroupsNamesAreFlushedWithTheNextGroupsDataBeforeItsSourcesGo) {
    auto flushes = std::make_shared<Targets>();
    const ScopedFaultInjection faults(RecordFlushes(flushes));
    GroupCommitter committer;
    Stage("A.J6I");
    Stage("B.J6I");
    EXPECT_TRUE(CommitNext(committer).empty()) << "placed, but their names are not durable yet";
    EXPECT_EQ(Out(), (Names{"a.j6i", "b.j6i"}));
    EXPECT_EQ(Sources(), (Names{"A.J6I", "B.J6I"}));
    EXPECT_EQ(*flushes, (Targets{FlushTarget::File, FlushTarget::File}));

    Stage("C.J6I");
    Stage("D.J6I");
    EXPECT_EQ(CommitNext(committer),
              (Settlements{CopySettlement::Committed, CopySettlement::Committed}));
    EXPECT_EQ(Sources(), (Names{"C.J6I", "D.J6I"}));

    EXPECT_EQ(SettlementsOf(committer.FinishPlacement()),
              (Settlements{CopySettlement::Committed, CopySettlement::Committed}));
    EXPECT_TRUE(Sources().empty());
    EXPECT_EQ(Out(), (Names{"a.j6i", "b.j6i", "c.j6i", "d.j6i"}));
    EXPECT_EQ(*flushes, (Targets{FlushTarget::File, FlushTarget::File, FlushTarget::File,
                                 FlushTarget::File, FlushTarget::Folder, FlushTarget::Folder}))
        << "each copy's data; the second group's with the folder, which carries the first "
           "group's names; the folder again for the last group's names";
}

}  // namespace
}  // namespace kadoro
