// What killed runs leave in a destination folder, and what the next run removes: temporaries
// whose lock nobody holds, with the empty reservation they name; never a live one, never a file
// that only looks like one.
#include "platform/staging_temporaries.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/fault_injection.h"
#include "platform/staged_copy.h"
#include "support/fixture_files.h"
#include "support/temp_folder.h"

namespace kadoro {
namespace {

using Names = std::vector<std::string>;

// A process id that no running process has: one that has just ended.
int EndedProcess() {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

void RemoveStaleIn(const std::string& folder) {
    ASSERT_TRUE(DestinationFolder::Open(folder).has_value());
}

class StaleTemporariesTest : public testing::Test {
protected:
    std::string Path(const std::string& name) const { return out_ + "/" + name; }
    void Write(const std::string& name, std::size_t size = 100) {
        test::WriteFileBytes(Path(name), test::Bytes(size, 'x'));
    }

    test::TempFolder temp_;
    std::string out_ = temp_.MakeFolder("out");
    std::string ended_ = std::to_string(EndedProcess());
};

TEST_F(StaleTemporariesTest, AStaleTemporaryGoesWithTheEmptyReservationItNames) {
    Write(".kadoro-copy-" + ended_ + "-0-1f");
    Write(".kadoro-copy-" + ended_ + "-1-a2~1997-11-23 1405 012.j6i");
    Write("1997-11-23 1405 012.j6i", 0);
    Write(".kadoro-copy-" + ended_ + "-2-b3~1997-11-23 1405 013.j6i");
    Write("1997-11-23 1405 013.j6i", 100);  // filled: a photograph now, kept
    RemoveStaleIn(out_);
    EXPECT_EQ(test::FolderEntries(out_), Names{"1997-11-23 1405 013.j6i"});
}

TEST_F(StaleTemporariesTest, FilesThatOnlyLookLikeTemporariesAreLeftAlone) {
    const Names lookalikes = {
        ".kadoro-copy-",
        ".kadoro-copy-" + ended_,
        ".kadoro-copy-" + ended_ + "-3",
        ".kadoro-copy-" + ended_ + "-3-xyz",
        ".kadoro-copy-" + ended_ + "-3-abcdef0",  // more hex digits than a run writes
        ".kadoro-copy-x" + ended_ + "-3-ab",
        ".kadoro-copy-" + ended_ + "-3-ab~",
        ".kadoro-copy-" + ended_ + "-3-ab.j6i",
        "kadoro-copy-" + ended_ + "-3-ab",
        ".kadoro-copyx" + ended_ + "-3-ab",
    };
    for (const std::string& name : lookalikes)
        Write(name);
    RemoveStaleIn(out_);
    Names expected = lookalikes;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(test::FolderEntries(out_), expected);
}

TEST_F(StaleTemporariesTest, ALiveTemporaryIsLeftAlone) {
    // One of this process's own, locked and with a running owner.
    std::string ownName;
    const int folder = ::open(out_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(folder, 0);
    const UniqueFd own = CreateLockedTemporary(folder, ownName);
    ::close(folder);
    ASSERT_TRUE(own);
    // One whose owner has ended but whose lock another process still holds.
    const std::string locked = ".kadoro-copy-" + ended_ + "-4-cd";
    Write(locked);
    const UniqueFd holder(::open(Path(locked).c_str(), O_RDONLY | O_CLOEXEC));
    ASSERT_EQ(::flock(holder.get(), LOCK_EX | LOCK_NB), 0);

    RemoveStaleIn(out_);
    Names expected = {ownName, locked};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(test::FolderEntries(out_), expected);
}

class KilledCopyTest : public testing::TestWithParam<StagingMethod> {};

// A run killed in the middle of a large copy leaves no partial photograph under a final name:
// only its hidden temporary, which the next run removes.
TEST_P(KilledCopyTest, LeavesOnlyATemporaryThatTheNextRunRemoves) {
    test::TempFolder temp;
    const std::string out = temp.MakeFolder("out");
    const std::string source = temp.Join("P0000001.J6I");
    test::WriteFileBytes(source, test::Bytes(20u << 20, 'p'));
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);

    const pid_t child = ::fork();
    if (child == 0) {
        // Tells the parent after the first piece of the copy, then waits to be killed.
        const ScopedFaultInjection faults({.afterCopyPiece =
                                               [&](const std::string&) {
                                                   (void)::write(ready[1], "x", 1);
                                                   ::pause();
                                               },
                                           .flushError = {}});
        auto folder = DestinationFolder::OpenWithMethod(out, GetParam());
        StagedCopy copy;
        if (folder) folder->Stage(source, "1997-11-23 1405 001.j6i", copy);
        ::_exit(1);
    }
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1) << "the copy never started";
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ::close(ready[0]);
    ::close(ready[1]);

    const Names left = test::FolderEntries(out);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_TRUE(ParseTemporaryName(left.front()).has_value()) << left.front();
    RemoveStaleIn(out);
    EXPECT_TRUE(test::FolderEntries(out).empty());
}

INSTANTIATE_TEST_SUITE_P(Methods, KilledCopyTest,
                         testing::Values(StagingMethod::NamedTemporary,
                                         StagingMethod::DirectExclusive),
                         [](const auto& info) {
                             return info.param == StagingMethod::NamedTemporary ? "Named"
                                                                                : "Direct";
                         });

}  // namespace
}  // namespace kadoro
