// SPDX-License-Identifier: GPL-3.0-or-later
// Copying without overwriting, deleting, making folders and time stamps, on real files.
#include "platform/file_operations.h"
#include "platform/fault_injection.h"
#include "platform/file_facts.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <vector>

#include "support/fixture_files.h"
#include "support/scoped_time_zone.h"
#include "support/small_disk.h"
#include "support/temp_folder.h"

namespace kadoro {
namespace {

using test::Bytes;

// Byte i holds (i * 31 + 7) cut to eight bits: i = 0 gives 7, i = 1 gives 38, i = 9 gives 286 -
// 256 = 30. Because 31 is odd, the values repeat only every 256 bytes, so a copy whose bytes slip
// by less than that no longer matches.
Bytes Pattern(std::size_t size) {
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<std::uint8_t>(i * 31 + 7);
    return bytes;
}

// Each test gets its own TempFolder, so the names the tests list and compare are the only entries
// in it.
class FileOperationsTest : public testing::Test {
protected:
    // The default 300 KiB (307200 bytes) is bigger than the 64 KiB disk used below. The source is
    // always source.J6I at the folder's top, so a second call rewrites the same file.
    std::string MakeSource(std::size_t size = 300 * 1024) {
        const std::string path = folder_.Join("source.J6I");
        test::WriteFileBytes(path, Pattern(size));
        return path;
    }
    test::TempFolder folder_;
};

TEST_F(FileOperationsTest, CopyKeepsBytesTimeAndPermissionBits) {
    const std::string source = MakeSource();
    // Owner read and write, group read: a mode the copy must carry over rather than whatever a new
    // file gets by default.
    test::SetPermissionBits(source, 0640);
    test::SetLastWriteTime(source, 880293909);
    const std::string destination = folder_.MakeFolder("out");

    // ASSERT stops the test here, so the checks below never read a destination that was not made.
    ASSERT_EQ(CopyFileNoOverwrite(source, destination + "/new.j6i"), CopyOutcome::Copied);
    EXPECT_EQ(test::ReadFileBytes(destination + "/new.j6i"), test::ReadFileBytes(source));
    EXPECT_EQ(test::LastWriteTime(destination + "/new.j6i"), 880293909);
    EXPECT_EQ(test::PermissionBits(destination + "/new.j6i"), 0640u);
    EXPECT_EQ(test::FolderEntries(destination), std::vector<std::string>{"new.j6i"})
        << "no temporary file is left behind";
}

// A zero-byte source still counts as Copied and leaves an empty file, not no file.
TEST_F(FileOperationsTest, CopyOfAnEmptyFile) {
    const std::string source = MakeSource(0);
    ASSERT_EQ(CopyFileNoOverwrite(source, folder_.Join("empty.j6i")), CopyOutcome::Copied);
    EXPECT_TRUE(test::ReadFileBytes(folder_.Join("empty.j6i")).empty());
}

// A name already in use gives TargetExists; the old bytes stay, and the listing shows no temporary
// beside the two files.
TEST_F(FileOperationsTest, CopyNeverOverwrites) {
    const std::string source = MakeSource();
    const std::string target = folder_.Join("taken.j6i");
    test::WriteFileBytes(target, {'o', 'l', 'd'});
    EXPECT_EQ(CopyFileNoOverwrite(source, target), CopyOutcome::TargetExists);
    EXPECT_EQ(test::ReadFileBytes(target), (Bytes{'o', 'l', 'd'}));
    EXPECT_EQ(test::FolderEntries(folder_.path()),
              (std::vector<std::string>{"source.J6I", "taken.j6i"}));
}

// Three failures: the source is missing, the destination's folder is missing, and the
// destination's folder path runs through a regular file. Each gives Failed and leaves only the
// source.
TEST_F(FileOperationsTest, CopyFailsWithoutTraceWhenTheSourceOrFolderIsMissing) {
    const std::string source = MakeSource();
    EXPECT_EQ(CopyFileNoOverwrite(folder_.Join("absent.J6I"), folder_.Join("a.j6i")),
              CopyOutcome::Failed);
    EXPECT_EQ(CopyFileNoOverwrite(source, folder_.Join("no-folder/a.j6i")), CopyOutcome::Failed);
    EXPECT_EQ(CopyFileNoOverwrite(source, source + "/a.j6i"), CopyOutcome::Failed)
        << "a file where the destination folder should be";
    EXPECT_EQ(test::FolderEntries(folder_.path()), std::vector<std::string>{"source.J6I"});
}

// 300 KiB cannot fit on a 64 KiB disk, so writing runs out of space partway. The copy must report
// Failed, leave the small disk empty and leave the source's bytes as they were.
TEST_F(FileOperationsTest, DiskFullMidCopyLeavesNoPartialFile) {
    const std::string source = MakeSource(300 * 1024);
    test::SmallDisk disk(folder_.Join("card"), 64 * 1024);
    // Without a mounted disk there is nothing to fill, so the test is skipped rather than failed.
    if (!disk.mounted()) GTEST_SKIP() << "mounting a tmpfs needs root";

    EXPECT_EQ(CopyFileNoOverwrite(source, disk.path() + "/big.j6i"), CopyOutcome::Failed);
    EXPECT_TRUE(test::FolderEntries(disk.path()).empty());
    EXPECT_EQ(test::ReadFileBytes(source), Pattern(300 * 1024));
}

// Mode 0444 gives ReadOnly and keeps the file; after 0644 it is Deleted. A third call on the now
// missing path gives Failed, so a missing file is never reported as deleted.
TEST_F(FileOperationsTest, DeleteRefusesReadOnlyFiles) {
    const std::string source = MakeSource(10);
    test::SetPermissionBits(source, 0444);
    EXPECT_EQ(DeleteFileChecked(source), DeleteOutcome::ReadOnly);
    EXPECT_TRUE(PathExists(source));

    test::SetPermissionBits(source, 0644);
    EXPECT_EQ(DeleteFileChecked(source), DeleteOutcome::Deleted);
    EXPECT_FALSE(PathExists(source));
    EXPECT_EQ(DeleteFileChecked(source), DeleteOutcome::Failed);
}

// The spelling "/./sub" differs from sub's but names the same folder; the parent is a different
// folder.
TEST_F(FileOperationsTest, SameFolderByIdentityNotBySpelling) {
    const std::string sub = folder_.MakeFolder("sub");
    EXPECT_TRUE(IsSameFolder(sub, folder_.path() + "/./sub"));
    EXPECT_TRUE(IsSameFolder(sub, sub));
    EXPECT_FALSE(IsSameFolder(sub, folder_.path()));
}

// MakeFolder gives true only when it made a new folder. Below, an existing folder, an existing
// file, a missing parent and an empty path all give false.
TEST_F(FileOperationsTest, MakesANewFolderOnlyWhereNothingStands) {
    EXPECT_TRUE(MakeFolder(folder_.Join("new")));
    // Reaching "new/." succeeds only if "new" is a folder, so this checks what was made, not just
    // the result.
    EXPECT_TRUE(IsSameFolder(folder_.Join("new"), folder_.Join("new/.")));
    test::WriteFileBytes(folder_.Join("file"), {1});
    for (const char* taken : {"new", "file", "missing/new", ""}) {
        // An empty entry is passed as an empty path, not joined onto the temporary folder.
        EXPECT_FALSE(MakeFolder(taken[0] ? folder_.Join(taken) : std::string())) << taken;
    }
    EXPECT_EQ(test::ReadFileBytes(folder_.Join("file")), Bytes{1}) << "a file stays a file";
    // CurrentFolder must give the same text as std::filesystem::current_path.
    EXPECT_EQ(CurrentFolder(), std::filesystem::current_path().string());
}

// A destination made for a run is flushed into its parent before anything is copied into it; a
// flush that fails, or a folder that cannot be made, gives the system's error.
TEST_F(FileOperationsTest, MakesAFolderDurablyOrSaysWhyNot) {
    // Collects the target of each flush, in the order the flushes happen.
    std::vector<FlushTarget> flushed;
    {
        // The hook's 0 lets each flush count as succeeded while recording its target; the hooks
        // end with this block, so later calls flush for real.
        const ScopedFaultInjection faults(
            {.afterCopyPiece = {}, .flushError = [&flushed](FlushTarget target) {
                 flushed.push_back(target);
                 return 0;
             }});
        // MakeFolderDurably gives an error code, and EXPECT_FALSE means no error.
        EXPECT_FALSE(MakeFolderDurably(folder_.Join("made")));
    }
    EXPECT_TRUE(IsSameFolder(folder_.Join("made"), folder_.Join("made/.")));
    // Exactly one flush happened, and it was of a folder.
    EXPECT_EQ(flushed, std::vector<FlushTarget>{FlushTarget::Folder});

    {
        const ScopedFaultInjection faults(
            {.afterCopyPiece = {}, .flushError = [](FlushTarget) { return EIO; }});
        // The hook's EIO comes back as std::errc::io_error.
        EXPECT_EQ(MakeFolderDurably(folder_.Join("unflushed")), std::errc::io_error);
    }
    // "made" already stands from above, so this call fails with file_exists.
    EXPECT_EQ(MakeFolderDurably(folder_.Join("made")), std::errc::file_exists);
    EXPECT_EQ(MakeFolderDurably(folder_.Join("missing/new")), std::errc::no_such_file_or_directory);
}

// "JST-9" is a POSIX zone nine hours ahead of UTC, so 00:04:49 on the first of January becomes
// 09:04:49 the same day. tm_year counts from 1900 (97) and tm_mon from zero (January is 0).
TEST_F(FileOperationsTest, LastWriteTimeIsLocalTime) {
    const std::string source = MakeSource(1);
    test::SetLastWriteTime(source, 852077089);  // 1997-01-01 00:04:49 UTC
    // The zone is set after the time stamp and before ExamineFile, so the conversion happens
    // inside ExamineFile.
    const test::ScopedTimeZone tokyo("JST-9");
    const auto facts = ExamineFile(source);

    ASSERT_TRUE(facts.has_value());
    const std::tm& local = facts->lastWriteLocal;
    EXPECT_EQ(local.tm_year, 97);
    EXPECT_EQ(local.tm_mon, 0);
    EXPECT_EQ(local.tm_mday, 1);
    EXPECT_EQ(local.tm_hour, 9);
    EXPECT_EQ(local.tm_min, 4);
    EXPECT_EQ(local.tm_sec, 49);
    // A missing file gives no facts at all rather than zeroed ones.
    EXPECT_FALSE(ExamineFile(folder_.Join("absent")).has_value());
}

}  // namespace
}  // namespace kadoro
