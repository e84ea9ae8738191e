// SPDX-License-Identifier: GPL-3.0-or-later
// kadoro-cli convert --delete onto a real disk that starts failing its writes part-way through the
// run: mounted afresh afterwards, every photograph is at its source or byte for byte under its new
// name, and every source the log says was deleted has an exact copy.
//
// How the run has to go for a lost photograph to show: the copies are committed in groups (at most
// 128, or what waited 50 ms), each group's data made durable by one syncfs. A file system reports
// a write-back error to syncfs only once per descriptor: every error that happened before one
// syncfs returns is reported by that syncfs alone. Staging a copy already starts its write-back,
// and the run goes on staging while a group commits. So when the disk fails, the copies of a later
// group can fail their write-back before the first failing syncfs returns; that syncfs reports
// all of it, and the later group's own syncfs has nothing left to report.
//
// Behind a FUSE mirror (bindfs), syncfs does not reach the daemon at all: there every copy's own
// flush must find the failed write-back.
//
// The test makes that happen every time: strace holds the run's first syncfs back for a second,
// as a disk busy with other writes would, so that every copy of the run is staged and has failed
// its write-back before that syncfs looks. That needs every copy in flight at once, so the run has
// no more photographs than the copies it keeps in flight, and more than one group's worth.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <ostream>
#include <random>
#include <set>

#include "cli/cli_runner.h"
#include "platform/staged_copy.h"
#include "support/fixture_files.h"
#include "support/fuse_daemon.h"
#include "support/j6i_fixture.h"
#include "support/run_command.h"
#include "support/temp_folder.h"
#include "support/thin_disk.h"

namespace kadoro {
namespace {

constexpr std::size_t kLargestGroup = 128;  // as the copy pipeline forms groups
constexpr std::size_t kMostPhotographs = 240;
constexpr std::size_t kPhotographBytes = 256 * 1024;
// Room for about sixteen copies' data; the write-back of every later one fails.
constexpr std::size_t kSpareBytes = 16 * kPhotographBytes;
// Enough for the run to keep its most copies in flight (MaxOpenStagedCopies).
constexpr rlim_t kDescriptors = 1024;

struct DiskCase {
    const char* name;
    test::FileSystemMaker maker;
    // Whether the run reaches the disk through bindfs, a FUSE mirror of its folder, as it reaches
    // a disk through sshfs, ntfs-3g or exfat-fuse: there the file system's flush never reaches
    // the daemon, and only each file's own flush reaches the disk and reports its error.
    bool behindFuse = false;
};

// ext4: mkfs writes every block group's bitmaps and inode table (no checksummed groups left
// uninitialised, no lazy initialisation after mounting) and folders stay plain lists, so that the
// run writes no metadata block for the first time: the disk fails the copies' data only. XFS as
// mkfs makes it; the inodes and folder blocks it allocates on first use are made ahead
// (MakeRoomForEntries).
const DiskCase kDisks[] = {
    {"Ext4WithoutJournal",
     {"ext4",
      {"mkfs.ext4", "-q", "-F", "-O", "^has_journal,^metadata_csum,^dir_index", "-E",
       "lazy_itable_init=0"},
      "e2fsprogs"}},
    {"Xfs", {"xfs", {"mkfs.xfs", "-q", "-f"}, "xfsprogs"}},
    {"Ext4BehindBindfs",
     {"ext4",
      {"mkfs.ext4", "-q", "-F", "-O", "^has_journal,^metadata_csum,^dir_index", "-E",
       "lazy_itable_init=0"},
      "e2fsprogs"},
     true},
};

void PrintTo(const DiskCase& disk, std::ostream* out) {
    *out << disk.name;
}

std::string CameraFileName(std::size_t number) {
    char name[32];
    std::snprintf(name, sizeof name, "P%07zu.J6I", number);
    return name;
}

// A valid .J6I image; the bytes after its JPEG start marker are its own.
test::Bytes CameraFileBytes(std::size_t number) {
    test::J6iFixture fixture;
    fixture.totalSize = kPhotographBytes;
    test::Bytes bytes = test::MakeJ6iBytes(fixture);
    std::mt19937_64 pattern(number);
    for (std::size_t i = fixture.headerSize + 2; i < bytes.size(); i += 8) {
        const std::uint64_t word = pattern();
        std::memcpy(&bytes[i], &word, std::min<std::size_t>(8, bytes.size() - i));
    }
    return bytes;
}

// The run keeps at most MaxOpenStagedCopies() copies in flight, half of what its descriptor
// limit leaves; kadoro-cli inherits the limit from the test, which raises it where it may.
std::size_t CopiesInFlight() {
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < kDescriptors) {
        limit.rlim_cur = std::min(kDescriptors, limit.rlim_max);
        ::setrlimit(RLIMIT_NOFILE, &limit);
    }
    return MaxOpenStagedCopies();
}

// Why strace cannot hold a flush back here, or nothing.
std::optional<std::string> StraceMissing() {
    const auto probe =
        test::RunCommand({"strace", "-f", "-qq", "-o", "/dev/null", "-e", "trace=syncfs", "true"});
    if (probe.exitStatus == test::kProgramNotFound) return "strace is not installed";
    if (probe.exitStatus != 0) return "strace cannot trace here: " + probe.output;
    return std::nullopt;
}

// strace delays the run's first syncfs by a second at its entry and leaves the rest alone (only
// syncfs stops the program, through a seccomp filter). LeakSanitizer cannot work under a tracer,
// so a sanitizer build runs without it here.
std::vector<std::string> FirstFlushHeldBack() {
    const char* sanitizer = std::getenv("ASAN_OPTIONS");
    const std::string options = sanitizer && *sanitizer ? std::string(sanitizer) + ":" : "";
    std::vector<std::string> command = {"strace", "-f", "-qq", "--seccomp-bpf", "-o", "/dev/null"};
    command.insert(command.end(), {"-E", "ASAN_OPTIONS=" + options + "detect_leaks=0"});
    command.insert(command.end(), {"-e", "trace=syncfs"});
    command.insert(command.end(), {"-e", "inject=syncfs:delay_enter=1000000:when=1"});
    return command;
}

// Gives the destination folder, while the disk still has room, the room its new entries take:
// free inodes in inode blocks already written (XFS allocates inodes by the chunk on first use)
// and free space in folder blocks already written. Hidden names longer than the new names are
// made, and three of four removed again.
void MakeRoomForEntries(const std::string& folder, std::size_t entries) {
    std::filesystem::create_directory(folder);
    const auto placeholder = [&](std::size_t i) {
        return folder + "/.room-for-the-name-of-a-photograph-" + std::to_string(i);
    };
    const std::size_t made = entries + entries / 3 + 4;
    for (std::size_t i = 0; i < made; ++i)
        test::WriteFileBytes(placeholder(i), {});
    for (std::size_t i = 0; i < made; ++i) {
        if (i % 4 != 0) std::filesystem::remove(placeholder(i));
    }
}

struct RunLog {
    std::map<std::string, std::string> newNames;  // by source name
    std::set<std::string> deletedSources;         // as logged, full paths
};

std::optional<std::string> Bracketed(const std::string& line, const std::string& label) {
    if (!line.starts_with(label + "[") || !line.ends_with("]")) return std::nullopt;
    return line.substr(label.size() + 1, line.size() - label.size() - 2);
}

RunLog ReadRunLog(const std::vector<std::string>& lines) {
    RunLog log;
    std::string source;
    for (const std::string& line : lines) {
        if (const auto name = Bracketed(line, "旧名")) source = *name;
        if (const auto name = Bracketed(line, "新名")) log.newNames[source] = *name;
        if (const auto path = Bracketed(line, "削除")) log.deletedSources.insert(*path);
    }
    return log;
}

// How the copy at path falls short of the photograph; empty when it is exact.
std::string CopyFault(const std::string& path, const test::Bytes& photograph) {
    if (!std::filesystem::exists(path)) return "no copy";
    const test::Bytes copy = test::ReadFileBytes(path);
    if (copy == photograph) return "";
    if (copy.empty()) return "the copy is empty";
    if (copy == test::Bytes(copy.size(), 0)) {
        return "the copy is " + std::to_string(copy.size()) + " zero bytes";
    }
    return "the copy differs";
}

using Photographs = std::map<std::string, test::Bytes>;  // by source name

// What became of the photographs, on the disk mounted afresh and by the run's log.
struct Outcome {
    std::size_t keptSources = 0;
    std::vector<std::string> changedSources;
    std::vector<std::string> lost;                 // source gone, no exact copy
    std::vector<std::string> deletedWithoutCopy;   // logged as deleted, no exact copy
    std::vector<std::string> damagedBesideSource;  // source kept, a damaged file at its new name
};

Outcome Inspect(const Photographs& photographs, const std::string& source,
                const std::string& destination, const RunLog& log) {
    Outcome outcome;
    for (const auto& [name, photograph] : photographs) {
        const auto newName = log.newNames.find(name);
        const std::string copy =
            newName == log.newNames.end() ? "" : destination + "/" + newName->second;
        if (std::filesystem::exists(source + "/" + name)) {
            ++outcome.keptSources;
            if (test::ReadFileBytes(source + "/" + name) != photograph) {
                outcome.changedSources.push_back(name);
            }
            // Nothing at the new name of a failed copy, or an exact copy whose source could not
            // be deleted; never a damaged file that passes for the photograph.
            if (!copy.empty() && std::filesystem::exists(copy)) {
                const std::string fault = CopyFault(copy, photograph);
                if (!fault.empty()) outcome.damagedBesideSource.push_back(name + ": " + fault);
            }
        } else {
            const std::string fault =
                copy.empty() ? "no new name in the log" : CopyFault(copy, photograph);
            if (!fault.empty()) outcome.lost.push_back(name + ": source deleted, " + fault);
        }
    }
    for (const std::string& path : log.deletedSources) {
        const std::string name = std::filesystem::path(path).filename().string();
        const auto photograph = photographs.find(name);
        const auto newName = log.newNames.find(name);
        std::string fault;
        if (photograph == photographs.end()) {
            fault = "not a photograph of this run";
        } else if (newName == log.newNames.end()) {
            fault = "no new name in the log";
        } else {
            fault = CopyFault(destination + "/" + newName->second, photograph->second);
        }
        if (!fault.empty()) outcome.deletedWithoutCopy.push_back(path + ": " + fault);
    }
    return outcome;
}

// The first few entries and how many there are, for a failure message.
std::string Listing(const std::vector<std::string>& entries) {
    std::string text = std::to_string(entries.size()) + ":";
    for (std::size_t i = 0; i < entries.size() && i < 5; ++i)
        text += "\n  " + entries[i];
    if (entries.size() > 5) text += "\n  ...";
    return text;
}

class LateWriteErrorTest : public testing::TestWithParam<DiskCase> {
protected:
    test::TempFolder folder_;
};

TEST_P(LateWriteErrorTest, EveryPhotographSurvivesAtItsSourceOrAsAnExactCopy) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to mount a tmpfs and set up a loop device";
    if (const auto missing = StraceMissing()) GTEST_SKIP() << *missing;
    const std::size_t inFlight = CopiesInFlight();
    if (inFlight <= kLargestGroup) {
        GTEST_SKIP() << "the descriptor limit lets the run keep only " << inFlight
                     << " copies in flight, no more than one group";
    }
    const std::size_t count = std::min(kMostPhotographs, inFlight);

    // The disk, and the destination made on it while it still has room.
    test::ThinDisk disk(folder_.Join("disk"), GetParam().maker);
    if (!disk.missing().empty()) GTEST_SKIP() << disk.missing();
    ASSERT_TRUE(disk.failure().empty()) << disk.failure();
    const std::string destination = disk.mountPoint() + "/photos";
    MakeRoomForEntries(destination, count);
    ASSERT_TRUE(disk.Remount()) << disk.failure();
    ASSERT_TRUE(disk.LimitSpace(kSpareBytes)) << disk.failure();
    std::string destinationSeen = destination;
    std::optional<test::FuseDaemon> mirror;
    if (GetParam().behindFuse) {
        if (test::FindProgram("bindfs").empty()) GTEST_SKIP() << "bindfs is not installed";
        const std::string mirrorFolder = folder_.MakeFolder("mirror");
        mirror.emplace(std::vector<std::string>{"bindfs", "-f", disk.mountPoint(), mirrorFolder},
                       mirrorFolder, folder_.Join("bindfs.out"));
        ASSERT_TRUE(mirror->mounted()) << mirror->error();
        destinationSeen = mirrorFolder + "/photos";
    }

    // The photographs on a healthy disk, so that only the copies meet the failing one.
    const std::string source = folder_.MakeFolder("card");
    Photographs photographs;
    for (std::size_t number = 1; number <= count; ++number) {
        const std::string name = CameraFileName(number);
        photographs[name] = CameraFileBytes(number);
        test::WriteFileBytes(source + "/" + name, photographs[name]);
    }

    const auto result = test::RunCli(
        {"convert", "--scheme", "3", "--delete", source, destinationSeen}, FirstFlushHeldBack());
    if (mirror) {
        ASSERT_TRUE(mirror->Stop()) << mirror->error();
    }
    ASSERT_TRUE(disk.Reattach()) << disk.failure();
    ASSERT_FALSE(result.outLines().empty()) << result.err;
    EXPECT_EQ(result.outLines().back(), "変換終了しました.") << result.err;

    const Outcome outcome =
        Inspect(photographs, source, destination, ReadRunLog(result.outLines()));
    ASSERT_GT(outcome.keptSources, 0u) << "every copy fitted: the disk never failed a write";
    EXPECT_TRUE(outcome.changedSources.empty())
        << "sources changed, " << Listing(outcome.changedSources);
    EXPECT_TRUE(outcome.lost.empty())
        << "photographs lost, of " << count << ", " << Listing(outcome.lost);
    EXPECT_TRUE(outcome.deletedWithoutCopy.empty())
        << "sources logged as deleted without an exact copy, "
        << Listing(outcome.deletedWithoutCopy);
    EXPECT_TRUE(outcome.damagedBesideSource.empty())
        << "damaged files at the new names of failed copies, "
        << Listing(outcome.damagedBesideSource);
    EXPECT_EQ(result.exitStatus, 1)
        << outcome.keptSources << " of " << count << " copies failed; stderr: " << result.err;
}

INSTANTIATE_TEST_SUITE_P(FileSystems, LateWriteErrorTest, testing::ValuesIn(kDisks),
                         [](const testing::TestParamInfo<DiskCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace kadoro
