// SPDX-License-Identifier: GPL-3.0-or-later
// Staged copies on Windows: hidden until placed, placed by a rename that never replaces, even
// when many race for one name, no writer let at the source while it is copied, nothing left
// behind by a failed flush, stale temporaries removed.
#include "platform/staged_copy.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <thread>

#include "platform/fault_injection.h"
#include "platform/file_operations.h"
#include "platform/folder_listing.h"
#include "platform/temporary_names.h"
#include "support/fixture_files.h"
#include "support/temp_folder.h"
#include "support/windows_paths.h"

namespace kadoro {
namespace {

using Names = std::vector<std::string>;

// Byte i is i * 13 + seed, wrapped to eight bits, so copies made with different seeds differ and a
// read-back shows which source a file came from.
test::Bytes Pattern(std::size_t size, std::uint8_t seed = 5) {
    test::Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<std::uint8_t>(i * 13 + seed);
    return bytes;
}

DWORD Attributes(const std::string& path) {
    return ::GetFileAttributesW(test::PathFromUtf8(path).c_str());
}

class StagedCopyWindowsTest : public testing::Test {
protected:
    // Each test gets a fresh temporary folder holding the source, 3 << 20 bytes with a fixed last
    // write time, and the destination folder "出力" beside it.
    StagedCopyWindowsTest() : out_(folder_.MakeFolder("出力")) {
        test::WriteFileBytes(source_, Pattern(3 << 20));
        test::SetLastWriteTime(source_, 880293909);
    }
    // Every test here expects the NamedTemporary staging method; the folder is moved out of the
    // optional that Open returned.
    DestinationFolder Open() {
        auto folder = DestinationFolder::Open(out_);
        EXPECT_TRUE(folder.has_value());
        EXPECT_EQ(folder->method(), StagingMethod::NamedTemporary);
        return std::move(*folder);
    }
    std::string Out(const std::string& name) const { return out_ + "\\" + name; }

    // Declared first because source_ and out_ are both built from it, and members are initialised
    // in declaration order.
    test::TempFolder folder_;
    std::string source_ = folder_.Join("写真.J6I");
    std::string out_;
};

// The calls run in the order a commit needs: Stage, MakeDurable, ConfirmWrittenBack, Place, then
// MakePlacementDurable.
TEST_F(StagedCopyWindowsTest, ACopyIsHiddenUntilItsDataIsFlushedAndItIsPlaced) {
    const DestinationFolder folder = Open();
    StagedCopy copy;
    // While the copy is written, its temporary is hidden: no file list shows it.
    bool lookedDuringCopy = false;
    // The hook runs after each piece of the copy is written, so the folder is listed while the
    // temporary exists.
    const ScopedFaultInjection faults({.afterCopyPiece =
                                           [&](const std::string&) {
                                               lookedDuringCopy = true;
                                               EXPECT_TRUE(
                                                   ListFolderFiles(out_, "*").names.empty());
                                               EXPECT_FALSE(PathExists(Out("new.j6i")));
                                           },
                                       .flushError = {}});
    ASSERT_EQ(folder.Stage(source_, "new.j6i", copy), StageResult::Staged);
    EXPECT_TRUE(lookedDuringCopy);
    const Names staged = test::FolderEntries(out_);
    ASSERT_EQ(staged.size(), 1u);
    // The one entry must parse as a temporary name and carry the hidden attribute.
    EXPECT_TRUE(ParseTemporaryName(staged.front()).has_value()) << staged.front();
    EXPECT_NE(Attributes(Out(staged.front())) & FILE_ATTRIBUTE_HIDDEN, 0u);
    EXPECT_FALSE(PathExists(Out("new.j6i"))) << "no name before the data is durable";

    // MakeDurable and MakePlacementDurable take a list of copies; here it holds just the one.
    const std::array<StagedCopy*, 1> copies = {&copy};
    ASSERT_TRUE(folder.MakeDurable(copies));
    ASSERT_TRUE(folder.ConfirmWrittenBack(copy));
    ASSERT_EQ(folder.Place(copy, "new.j6i"), PlaceResult::Placed);
    ASSERT_TRUE(folder.MakePlacementDurable(copies));

    EXPECT_EQ(test::FolderEntries(out_), Names{"new.j6i"}) << "no temporary is left behind";
    EXPECT_EQ(Attributes(Out("new.j6i")) & FILE_ATTRIBUTE_HIDDEN, 0u);
    EXPECT_EQ(test::ReadFileBytes(Out("new.j6i")), Pattern(3 << 20));
    // The copy keeps the source's last write time.
    EXPECT_EQ(test::LastWriteTime(Out("new.j6i")), 880293909);
}

TEST_F(StagedCopyWindowsTest, NoOtherProgramCanWriteTheSourceWhileItIsCopied) {
    const DestinationFolder folder = Open();
    StagedCopy copy;
    // Windows keeps writers out of the source while its copy is made: a change in the middle of
    // a copy cannot happen here, where on POSIX the copy must notice it.
    std::vector<DWORD> refusals;
    const ScopedFaultInjection faults(
        {.afterCopyPiece =
             [&](const std::string& path) {
                 // The writer shares read, write and delete, so a refusal can only come from the
                 // share mode of a handle already open on the source.
                 const HANDLE writer =
                     ::CreateFileW(test::PathFromUtf8(path).c_str(), GENERIC_WRITE,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                   OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
                 refusals.push_back(writer == INVALID_HANDLE_VALUE ? ::GetLastError() : 0);
                 if (writer != INVALID_HANDLE_VALUE) ::CloseHandle(writer);
             },
         .flushError = {}});
    ASSERT_EQ(folder.Stage(source_, "new.j6i", copy), StageResult::Staged);
    ASSERT_FALSE(refusals.empty());
    EXPECT_EQ(refusals, std::vector<DWORD>(refusals.size(), ERROR_SHARING_VIOLATION));
    // Discard removes the staged temporary, so the test leaves nothing in the folder.
    folder.Discard(copy);
}

TEST_F(StagedCopyWindowsTest, PlacingNeverReplacesAFileThatTookTheNameMeanwhile) {
    const DestinationFolder folder = Open();
    StagedCopy copy;
    ASSERT_EQ(folder.Stage(source_, "taken.j6i", copy), StageResult::Staged);
    // Another file takes the name after staging; Place must refuse and leave those bytes
    // untouched.
    test::WriteFileBytes(Out("taken.j6i"), {'o', 'l', 'd'});
    EXPECT_EQ(folder.Place(copy, "taken.j6i"), PlaceResult::TargetExists);
    EXPECT_EQ(test::ReadFileBytes(Out("taken.j6i")), (test::Bytes{'o', 'l', 'd'}));
    // A refused Place leaves the copy staged, so it can still be placed under another name.
    EXPECT_EQ(folder.Place(copy, "taken-001.j6i"), PlaceResult::Placed);
    EXPECT_EQ(test::ReadFileBytes(Out("taken-001.j6i")), Pattern(3 << 20));
    EXPECT_EQ(test::FolderEntries(out_), (Names{"taken-001.j6i", "taken.j6i"}));
}

TEST_F(StagedCopyWindowsTest, OfManyCopiesRacingForOneNameExactlyOneGetsIt) {
    constexpr int kRacers = 8;
    const DestinationFolder folder = Open();
    std::vector<std::string> sources;
    std::vector<StagedCopy> copies(kRacers);
    for (int i = 0; i < kRacers; ++i) {
        sources.push_back(folder_.Join("racer" + std::to_string(i) + ".J6I"));
        test::WriteFileBytes(sources.back(), Pattern(4096, static_cast<std::uint8_t>(i)));
        // Staging and flushing run one racer at a time; only the Place calls below race.
        ASSERT_EQ(folder.Stage(sources.back(), "same.j6i", copies[i]), StageResult::Staged);
        const std::array<StagedCopy*, 1> one = {&copies[i]};
        ASSERT_TRUE(folder.MakeDurable(one));
    }
    std::atomic<bool> go{false};
    // Preset to Failed, so a racer that never stored its result counts as a failure.
    std::vector<PlaceResult> results(kRacers, PlaceResult::Failed);
    std::vector<std::thread> racers;
    for (int i = 0; i < kRacers; ++i) {
        racers.emplace_back([&, i] {
            while (!go)
                std::this_thread::yield();
            results[i] = folder.Place(copies[i], "same.j6i");
        });
    }
    // Every thread spins until this flag is set, so the Place calls start as close together as the
    // scheduler allows.
    go = true;
    for (std::thread& racer : racers)
        racer.join();
    int winner = -1;
    for (int i = 0; i < kRacers; ++i) {
        if (results[i] == PlaceResult::Placed) {
            EXPECT_EQ(winner, -1) << "two copies placed under one name";
            winner = i;
        } else {
            EXPECT_EQ(results[i], PlaceResult::TargetExists);
            // Each loser must have been refused with TargetExists and is discarded, which removes
            // its temporary.
            folder.Discard(copies[i]);
        }
    }
    ASSERT_NE(winner, -1);
    // The contents under the name must be the winner's pattern, so the winning rename placed its
    // own data.
    EXPECT_EQ(test::ReadFileBytes(Out("same.j6i")),
              Pattern(4096, static_cast<std::uint8_t>(winner)));
    EXPECT_EQ(test::FolderEntries(out_), Names{"same.j6i"}) << "the losers' temporaries are gone";
}

TEST_F(StagedCopyWindowsTest, AFailedFlushLeavesNothingUnderTheName) {
    // Each flush target fails in turn, with a fault scoped to one pass of the loop.
    for (const FlushTarget failing :
         {FlushTarget::File, FlushTarget::WrittenBack, FlushTarget::Folder}) {
        const ScopedFaultInjection faults({.afterCopyPiece = {}, .flushError = [&](FlushTarget t) {
                                               return t == failing ? 5 : 0;
                                           }});
        EXPECT_EQ(CopyFileNoOverwrite(source_, Out("new.j6i")), CopyOutcome::Failed);
        EXPECT_TRUE(test::FolderEntries(out_).empty()) << static_cast<int>(failing);
    }
    // Once the faults are gone the copy succeeds, and a second copy to the same name is refused
    // rather than replacing it.
    EXPECT_EQ(CopyFileNoOverwrite(source_, Out("new.j6i")), CopyOutcome::Copied);
    EXPECT_EQ(CopyFileNoOverwrite(source_, Out("new.j6i")), CopyOutcome::TargetExists);
}

TEST_F(StagedCopyWindowsTest, OpeningAFolderRemovesOnlyTemporariesWhoseRunHasEnded) {
    // A process id that no process has: ids are multiples of four, and this one is far beyond
    // what a test machine hands out.
    const std::string stale = ".kadoro-copy-99999996-0-abc123";
    // A temporary name of this running process, which must stay.
    const std::string live = NewTemporaryName();  // of this process, which runs
    // Carries the temporary prefix but does not keep the form of a temporary name, and must stay.
    const std::string foreign = ".kadoro-copy-note.txt";
    for (const std::string& name : {stale, live, foreign})
        test::WriteFileBytes(Out(name), {1, 2, 3});
    ASSERT_TRUE(ParseTemporaryName(stale).has_value());
    // Read-only permissions must not stop the stale temporary from being removed.
    test::SetPermissionBits(Out(stale), 0444);  // staged from a read-only source
    // The folder is dropped at once; opening it is what removes the stale temporary.
    Open();
    EXPECT_EQ(test::FolderEntries(out_), (Names{live, foreign}));
}

}  // namespace
}  // namespace kadoro
