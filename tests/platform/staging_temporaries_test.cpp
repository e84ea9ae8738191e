// SPDX-License-Identifier: GPL-3.0-or-later
// What killed runs leave in a destination folder, and what the next run removes: temporaries
// whose lock nobody holds, with the empty reservation they name; never a live one, never a file
// that only looks like one, nor anything but a regular file of this user with a single name.
#include "platform/staging_temporaries.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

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
    Write(".kadoro-copy-" + ended_ + "-0-00001f");
    Write(".kadoro-copy-" + ended_ + "-1-0000a2~1997-11-23 1405 012.j6i");
    Write("1997-11-23 1405 012.j6i", 0);
    Write(".kadoro-copy-" + ended_ + "-2-0000b3~1997-11-23 1405 013.j6i");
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
        ".kadoro-copy-" + ended_ + "-0-1",        // fewer: a user's file in the old loose form
        ".kadoro-copy-" + ended_ + "-3-abcde",
        ".kadoro-copy-" + ended_ + "-3-ABCDEF",  // a run writes lowercase
        ".kadoro-copy-" + ended_ + "-3-abcdeg",
        ".kadoro-copy-0" + ended_ + "-3-abcdef",  // a leading zero printf never writes
        ".kadoro-copy-" + ended_ + "-03-abcdef",
        ".kadoro-copy-" + ended_ + "-+3-abcdef",
        ".kadoro-copy-0-3-abcdef",  // no process has id 0
        ".kadoro-copy-" + ended_ + "-3-abcdef-1",
        ".kadoro-copy-x" + ended_ + "-3-abcdef",
        ".kadoro-copy-" + ended_ + "-3-abcdef~",
        ".kadoro-copy-" + ended_ + "-3-abcdef.j6i",
        "kadoro-copy-" + ended_ + "-3-abcdef",
        ".kadoro-copyx" + ended_ + "-3-abcdef",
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
    const std::string locked = ".kadoro-copy-" + ended_ + "-4-0000cd";
    Write(locked);
    const UniqueFd holder(::open(Path(locked).c_str(), O_RDONLY | O_CLOEXEC));
    ASSERT_EQ(::flock(holder.get(), LOCK_EX | LOCK_NB), 0);

    RemoveStaleIn(out_);
    Names expected = {ownName, locked};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(test::FolderEntries(out_), expected);
}

// What can stand under a name of exactly a temporary's form, with an ended owner and no lock
// held: only a regular file of the user running Kadoro, with no other name, is one of ours.
struct StandingFile {
    const char* label;
    // Puts the file at path; folder is where it stands, for the names it needs beside it.
    void (*make)(const std::string& folder, const std::string& path);
    bool removed;
};

void PrintTo(const StandingFile& file, std::ostream* out) {
    *out << file.label;
}

void MakeRegularFile(const std::string&, const std::string& path) {
    test::WriteFileBytes(path, test::Bytes(100, 't'));
}

void MakeAnotherUsersFile(const std::string& folder, const std::string& path) {
    MakeRegularFile(folder, path);
    ASSERT_EQ(::chown(path.c_str(), 65534, 65534), 0) << "nobody's";
}

void MakeFileWithASecondName(const std::string& folder, const std::string& path) {
    MakeRegularFile(folder, path);
    ASSERT_EQ(::link(path.c_str(), (folder + "/photo.j6i").c_str()), 0);
}

void MakeFolder(const std::string&, const std::string& path) {
    ASSERT_EQ(::mkdir(path.c_str(), 0700), 0);
}

void MakeSymlinkToAFile(const std::string& folder, const std::string& path) {
    test::WriteFileBytes(folder + "/photo.j6i", test::Bytes(100, 'p'));
    ASSERT_EQ(::symlink("photo.j6i", path.c_str()), 0);
}

class StandingFileTest : public StaleTemporariesTest,
                         public testing::WithParamInterface<StandingFile> {};

TEST_P(StandingFileTest, OnlyOurOwnRegularFileIsRemoved) {
    if (GetParam().make == &MakeAnotherUsersFile && ::geteuid() != 0) {
        GTEST_SKIP() << "giving a file to another user needs root";
    }
    const std::string name = ".kadoro-copy-" + ended_ + "-5-0a1b2c";
    ASSERT_TRUE(ParseTemporaryName(name).has_value()) << "the name alone would let it go";
    GetParam().make(out_, Path(name));
    if (testing::Test::HasFatalFailure()) return;
    Names expected = test::FolderEntries(out_);
    if (GetParam().removed) expected.erase(std::find(expected.begin(), expected.end(), name));

    RemoveStaleIn(out_);
    EXPECT_EQ(test::FolderEntries(out_), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, StandingFileTest,
    testing::Values(StandingFile{"OurStaleTemporary", &MakeRegularFile, true},
                    StandingFile{"AnotherUsersFile", &MakeAnotherUsersFile, false},
                    StandingFile{"AFileWithASecondName", &MakeFileWithASecondName, false},
                    StandingFile{"AFolder", &MakeFolder, false},
                    StandingFile{"ASymlinkToAFile", &MakeSymlinkToAFile, false}),
    [](const auto& info) { return std::string(info.param.label); });

// The empty reservation a stale temporary names goes only when it too is our own.
TEST_F(StaleTemporariesTest, AnotherUsersEmptyFileUnderTheReservedNameStays) {
    if (::geteuid() != 0) GTEST_SKIP() << "giving a file to another user needs root";
    Write(".kadoro-copy-" + ended_ + "-6-0000d4~1997-11-23 1405 014.j6i");
    Write("1997-11-23 1405 014.j6i", 0);
    ASSERT_EQ(::chown(Path("1997-11-23 1405 014.j6i").c_str(), 65534, 65534), 0);
    RemoveStaleIn(out_);
    EXPECT_EQ(test::FolderEntries(out_), Names{"1997-11-23 1405 014.j6i"});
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
