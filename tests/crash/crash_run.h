// SPDX-License-Identifier: GPL-3.0-or-later
// One crash test from end to end: record a run's writes on fresh file systems (the source and
// destination on one image, or each on an image of its own with one log), then rebuild and check
// every crash state of the log.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "crash/crash_states.h"
#include "crash/file_systems.h"

namespace kadoro::crash {

enum class RunUnderTest {
    KadoroConvertWithDelete,  // kadoro-cli convert --scheme 3 --delete SOURCE DEST
    KadoroExportWithDelete,   // the same with --to-jpeg, of photographs with a JPEG inside
    NaiveCopyThenRemove,      // cp of every source into the destination, then rm, no flush
};

struct CrashRunSetup {
    // Image 0, with the source folder (and the destination unless it has a disk of its own).
    FileSystemKind fileSystem = FileSystemKind::Ext4WithJournal;
    // Image 1 with the destination folder, when the run copies from one disk to another.
    std::optional<FileSystemKind> destination;
    RunUnderTest run = RunUnderTest::KadoroConvertWithDelete;
    std::string kadoroCli;
    std::string writeLogProgram;
    int photographs = 20;
    CrashStatePlan plan;
};

struct StateFailure {
    std::string state;    // which crash state
    std::string problem;  // lost photographs, bad names, or a file system that does not mount
};

struct CrashRunReport {
    std::string fileSystem;
    std::size_t loggedWrites = 0;
    std::size_t blockWrites = 0;  // the logged writes cut into 4 KiB blocks
    std::size_t fsyncs = 0;
    std::vector<std::size_t> blockWritesPerImage;
    std::vector<std::size_t> fsyncsPerImage;
    std::size_t states = 0;
    std::vector<StateFailure> failures;
    // Failing states torn in the destination's own unmount, after the run, where its file system
    // writes metadata that no flush of the run could reach (unmountTearsItsOwnMetadata): a
    // finding about that file system, reported apart.
    std::vector<StateFailure> unmountFailures;
    std::size_t repairedAtMount = 0;  // states that mounted only after a repair (ntfsfix)
    double recordSeconds = 0;
    double checkSeconds = 0;

    std::string Summary() const;      // one line: counts and times
    std::string FailureList() const;  // one line per failing state
    std::string UnmountFailureList() const;
};

// Throws std::runtime_error when the harness itself fails (a tool, a mount of the recording, the
// run under test exiting non-zero); a crash state that fails the check is a finding in the report.
CrashRunReport RecordAndCheck(const CrashRunSetup& setup);

}  // namespace kadoro::crash
