// SPDX-License-Identifier: GPL-3.0-or-later
// Crash-consistency tests: kadoro-cli convert --delete on ext4 (with and without a journal) and
// xfs images whose writes are logged, and from an ext4 disk to a second disk through FUSE (exFAT,
// NTFS, bindfs over ext4) with both disks in one log; every crash state rebuilt from the log is
// recovered as a reboot would and checked for lost photographs; and a self-test that a naive
// copy fails.
#include <gtest/gtest.h>

#include <iostream>
#include <optional>

#include "crash/crash_run.h"

namespace kadoro::crash {
namespace {

CrashRunSetup SetupFor(FileSystemKind fileSystem, RunUnderTest run) {
    CrashRunSetup setup;
    setup.fileSystem = fileSystem;
    setup.run = run;
    setup.kadoroCli = KADORO_CLI_PATH;
    setup.writeLogProgram = KADORO_WRITE_LOG_FS_PATH;
    return setup;
}

class CrashConsistency : public ::testing::TestWithParam<FileSystemKind> {};

TEST_P(CrashConsistency, ConvertWithDeleteLosesNoPhotographInAnyCrashState) {
    const CrashRunSetup setup = SetupFor(GetParam(), RunUnderTest::KadoroConvertWithDelete);
    const std::string missing = MissingForCrashTest(setup.fileSystem, setup.writeLogProgram);
    if (!missing.empty()) GTEST_SKIP() << missing;

    const CrashRunReport report = RecordAndCheck(setup);
    std::cout << report.Summary() << "\n";
    // A run that copies and deletes flushes; a log without flushes is a harness that sees none.
    EXPECT_GT(report.fsyncs, 0u) << report.Summary();
    EXPECT_TRUE(report.failures.empty()) << report.Summary() << "\n" << report.FailureList();
}

INSTANTIATE_TEST_SUITE_P(FileSystems, CrashConsistency,
                         ::testing::Values(FileSystemKind::Ext4WithJournal,
                                           FileSystemKind::Ext4WithoutJournal, FileSystemKind::Xfs),
                         [](const ::testing::TestParamInfo<FileSystemKind>& info) {
                             return TraitsOf(info.param).testName;
                         });

// The source folder on ext4, the destination on a second disk whose file system runs in FUSE,
// where a syncfs reaches neither the FUSE program nor the device. Every flush of either disk
// makes a state and each stretch of one disk's writes a few more, fewer per stretch than on one
// disk: each state is an fsck and a mount of both disks, and the FUSE disk flushes every copy.
class CrashConsistencyAcrossDisks : public ::testing::TestWithParam<FileSystemKind> {};

TEST_P(CrashConsistencyAcrossDisks, ConvertWithDeleteLosesNoPhotographInAnyCrashState) {
    CrashRunSetup setup =
        SetupFor(FileSystemKind::Ext4WithJournal, RunUnderTest::KadoroConvertWithDelete);
    setup.destination = GetParam();
    setup.plan.prefixesPerStretch = 2;
    setup.plan.randomSubsetsPerStretch = 2;
    for (const FileSystemKind kind : {setup.fileSystem, *setup.destination}) {
        const std::string missing = MissingForCrashTest(kind, setup.writeLogProgram);
        if (!missing.empty()) GTEST_SKIP() << TraitsOf(kind).description << ": " << missing;
    }

    const CrashRunReport report = RecordAndCheck(setup);
    std::cout << report.Summary() << "\n";
    // The run deletes on the source disk and copies to the destination disk: both flush.
    ASSERT_EQ(report.fsyncsPerImage.size(), 2u);
    EXPECT_GT(report.fsyncsPerImage[0], 0u) << report.Summary();
    EXPECT_GT(report.fsyncsPerImage[1], 0u) << report.Summary();
    EXPECT_TRUE(report.failures.empty()) << report.Summary() << "\n" << report.FailureList();
    // ntfs-3g's unmount, after the run, writes metadata that it kept from every flush of the run
    // (the names it removed, the sizes and times its folder index repeats), several blocks with
    // no journal. A crash in the middle of that is the file system's own hazard, the same for any
    // program that wrote there; it is shown, not counted against the run.
    if (!report.unmountFailures.empty()) std::cout << report.UnmountFailureList();
}

INSTANTIATE_TEST_SUITE_P(TwoDisks, CrashConsistencyAcrossDisks,
                         ::testing::Values(FileSystemKind::ExfatFuse, FileSystemKind::NtfsFuse,
                                           FileSystemKind::BindfsOverExt4),
                         [](const ::testing::TestParamInfo<FileSystemKind>& info) {
                             return "ext4_to_" + TraitsOf(info.param).testName;
                         });

// Exports to JPEG are staged, flushed and placed as copies are: on ext4 and onto exFAT through
// FUSE, no crash state loses a photograph or leaves an export under its name that does not give
// its photograph back whole.
class CrashConsistencyOfExports : public ::testing::TestWithParam<std::optional<FileSystemKind>> {};

TEST_P(CrashConsistencyOfExports, ExportWithDeleteLosesNoPhotographInAnyCrashState) {
    CrashRunSetup setup =
        SetupFor(FileSystemKind::Ext4WithJournal, RunUnderTest::KadoroExportWithDelete);
    setup.destination = GetParam();
    if (setup.destination) {
        setup.plan.prefixesPerStretch = 2;
        setup.plan.randomSubsetsPerStretch = 2;
    }
    for (const auto kind : {std::optional(setup.fileSystem), setup.destination}) {
        if (!kind) continue;
        const std::string missing = MissingForCrashTest(*kind, setup.writeLogProgram);
        if (!missing.empty()) GTEST_SKIP() << TraitsOf(*kind).description << ": " << missing;
    }

    const CrashRunReport report = RecordAndCheck(setup);
    std::cout << report.Summary() << "\n";
    EXPECT_GT(report.fsyncs, 0u) << report.Summary();
    EXPECT_TRUE(report.failures.empty()) << report.Summary() << "\n" << report.FailureList();
}

INSTANTIATE_TEST_SUITE_P(Exports, CrashConsistencyOfExports,
                         ::testing::Values(std::nullopt, std::optional(FileSystemKind::ExfatFuse)),
                         [](const ::testing::TestParamInfo<std::optional<FileSystemKind>>& info) {
                             return info.param ? "ext4_to_" + TraitsOf(*info.param).testName
                                               : std::string("ext4");
                         });

// cp then rm with no flush at all must lose photographs in some crash state on ext4 without a
// journal, where nothing orders the writes: if the harness finds no such state, it sees nothing.
TEST(CrashConsistencySelfTest, NaiveCopyThenRemoveFailsTheCheck) {
    const CrashRunSetup setup =
        SetupFor(FileSystemKind::Ext4WithoutJournal, RunUnderTest::NaiveCopyThenRemove);
    const std::string missing = MissingForCrashTest(setup.fileSystem, setup.writeLogProgram);
    if (!missing.empty()) GTEST_SKIP() << missing;

    const CrashRunReport report = RecordAndCheck(setup);
    std::cout << "naive cp and rm on " << report.Summary() << "\n" << report.FailureList();
    EXPECT_FALSE(report.failures.empty())
        << "no crash state of a naive cp and rm failed the check: " << report.Summary();
}

}  // namespace
}  // namespace kadoro::crash
