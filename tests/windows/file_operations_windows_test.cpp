// SPDX-License-Identifier: GPL-3.0-or-later
// Deleting and examining files on Windows: read-only refusal, identity from the volume serial
// number, file index and times, local times as Windows computes them.
#include "platform/file_operations.h"

#include <windows.h>

#include <gtest/gtest.h>

#include "platform/file_facts.h"
#include "support/fixture_files.h"
#include "support/temp_folder.h"
#include "support/windows_paths.h"

namespace kadoro {
namespace {

class FileOperationsWindowsTest : public testing::Test {
protected:
    // Every source is 5000 bytes with the same last-write time, so two sources differ only in
    // their content or identity.
    std::string MakeSource(const std::string& name = "写真.J6I") {
        const std::string path = folder_.Join(name);
        test::WriteFileBytes(path, test::Bytes(5000, 'S'));
        test::SetLastWriteTime(path, 880293909);
        return path;
    }
    test::TempFolder folder_;
};

TEST_F(FileOperationsWindowsTest, AReadOnlyFileIsNeverDeleted) {
    const std::string source = MakeSource();
    test::SetPermissionBits(source, 0444);
    // Deletion is refused both with no recorded identity and with one matching the copy.
    EXPECT_EQ(DeleteFileChecked(source), DeleteOutcome::ReadOnly);
    FileIdentity copied;
    const std::string target = folder_.Join("copy.j6i");
    // The copy fills copied with the source's identity, which DeleteFileChecked later compares
    // against the file on disk.
    ASSERT_EQ(CopyFileNoOverwrite(source, target, &copied), CopyOutcome::Copied);
    EXPECT_EQ(DeleteFileChecked(source, &copied), DeleteOutcome::ReadOnly);
    EXPECT_TRUE(PathExists(source));
    EXPECT_EQ(test::PermissionBits(target), 0444u) << "the copy keeps the read-only attribute";
}

TEST_F(FileOperationsWindowsTest, ASourceRewrittenAfterItsCopyIsNotDeleted) {
    const std::string source = MakeSource();
    FileIdentity copied;
    ASSERT_EQ(CopyFileNoOverwrite(source, folder_.Join("copy.j6i"), &copied), CopyOutcome::Copied);
    test::WriteFileBytes(source, test::Bytes(5000, 'X'));
    test::SetLastWriteTime(source, 880293909);  // the time put back, as some tools do
    // Size and last-write time match what was recorded, yet the result is Changed, so the check
    // does not rest on those two alone.
    EXPECT_EQ(DeleteFileChecked(source, &copied), DeleteOutcome::Changed);
    EXPECT_EQ(test::ReadFileBytes(source), test::Bytes(5000, 'X'));
}

TEST_F(FileOperationsWindowsTest, AnotherFileMovedOntoTheNameIsNotDeleted) {
    const std::string source = MakeSource();
    FileIdentity copied;
    ASSERT_EQ(CopyFileNoOverwrite(source, folder_.Join("copy.j6i"), &copied), CopyOutcome::Copied);
    const std::string other = MakeSource("other.J6I");
    ASSERT_TRUE(::MoveFileExW(test::PathFromUtf8(other).c_str(), test::PathFromUtf8(source).c_str(),
                              MOVEFILE_REPLACE_EXISTING));
    // The moved-in file has the same size and time as the copied one, so only its identity tells
    // it apart.
    EXPECT_EQ(DeleteFileChecked(source, &copied), DeleteOutcome::Changed);
    EXPECT_TRUE(PathExists(source));
}

TEST_F(FileOperationsWindowsTest, TheUnchangedSourceIsDeleted) {
    const std::string source = MakeSource();
    FileIdentity copied;
    ASSERT_EQ(CopyFileNoOverwrite(source, folder_.Join("copy.j6i"), &copied), CopyOutcome::Copied);
    EXPECT_NE(copied.device, 0u) << "the volume serial number";
    EXPECT_EQ(copied.size, 5000);
    EXPECT_EQ(copied.modifiedSeconds, 880293909);
    EXPECT_EQ(DeleteFileChecked(source, &copied), DeleteOutcome::Deleted);
    EXPECT_FALSE(PathExists(source));
    // Once deleted, a second attempt reports Failed, not Deleted.
    EXPECT_EQ(DeleteFileChecked(source), DeleteOutcome::Failed) << "nothing left to delete";
}

TEST_F(FileOperationsWindowsTest, SameFolderByIdentityNotBySpelling) {
    const std::string sub = folder_.MakeFolder("Sub");
    // "Sub" and "./sub" name the same folder: spelling, case and "." do not decide.
    EXPECT_TRUE(IsSameFolder(sub, folder_.path() + "/./sub"));
    EXPECT_FALSE(IsSameFolder(sub, folder_.path()));
}

TEST_F(FileOperationsWindowsTest, LastWriteTimeIsLocalTimeAsWindowsComputesIt) {
    // The test run starts every test in the zone of Tokyo (TZ=JST-9), nine hours ahead of UTC
    // with no daylight saving.
    TIME_ZONE_INFORMATION zone{};
    const DWORD kind = ::GetTimeZoneInformation(&zone);
    // A bias of -540 minutes means UTC+9; any other bias, or daylight time in force, would shift
    // the hour checked below.
    if (zone.Bias != -540 || kind == TIME_ZONE_ID_DAYLIGHT) {
        GTEST_SKIP() << "the system's zone is not Tokyo's: run with TZ=JST-9 (bias " << zone.Bias
                     << ")";
    }
    const std::string source = MakeSource();
    test::SetLastWriteTime(source, 852077089);  // 1997-01-01 00:04:49 UTC
    const auto facts = ExamineFile(source);
    ASSERT_TRUE(facts.has_value());
    EXPECT_EQ(facts->size, 5000);
    EXPECT_EQ(facts->lastWriteLocal.tm_year, 97);
    EXPECT_EQ(facts->lastWriteLocal.tm_mon, 0);
    EXPECT_EQ(facts->lastWriteLocal.tm_mday, 1);
    // 00:04:49 UTC plus nine hours is 09:04:49 local on the same day; tm_year counts from 1900
    // (97) and tm_mon from zero (0 is January).
    EXPECT_EQ(facts->lastWriteLocal.tm_hour, 9);
    EXPECT_EQ(facts->lastWriteLocal.tm_min, 4);
    EXPECT_EQ(facts->lastWriteLocal.tm_sec, 49);
    // A folder gives no facts, so ExamineFile answers only for files.
    EXPECT_FALSE(ExamineFile(folder_.path()).has_value()) << "a folder is no file";
}

}  // namespace
}  // namespace kadoro
