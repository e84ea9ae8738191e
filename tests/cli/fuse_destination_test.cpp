// SPDX-License-Identifier: GPL-3.0-or-later
// kadoro-cli convert --delete onto the file systems that cameras' cards and carried disks use,
// each reached through FUSE as on this machine (FAT through fusefat, exFAT through exfat-fuse,
// NTFS through ntfs-3g) and onto a bindfs mirror: every copy succeeds although such a file system
// cannot store a file's permission bits or flush itself as a whole, and after a fresh mount every
// photograph stands under its new name with its bytes and its time.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>

#include "cli/cli_runner.h"
#include "readers/j6i_export_format.h"
#include "support/fixture_files.h"
#include "support/fuse_daemon.h"
#include "support/j6i_fixture.h"
#include "support/loop_device.h"
#include "support/run_command.h"
#include "support/temp_folder.h"

namespace kadoro {
namespace {

// 1997-11-23, as the photographs' file time: an even second, as FAT stores it.
constexpr std::time_t kShotTime = 880293908;

struct FuseDestination {
    const char* name;
    std::vector<std::string> make;  // run on the image file, which is appended
    // The program in the foreground and its options; the image (or the mirrored folder) and the
    // mount point go last.
    std::vector<std::string> mount;
    bool needsBlockDevice = false;  // the program takes a device only: a loop device on the image
    bool sourceOnItToo = false;     // both folders on the one file system
};

// fusefat's writing (rw+) mixes up a folder's clusters with those of files still open when the
// folder outgrows its first cluster, even for a plain create and rename; 32 KiB clusters keep the
// test's folder within one.
const FuseDestination kDestinations[] = {
    {"FatThroughFusefat", {"mkfs.vfat", "-s", "64"}, {"fusefat", "-f", "-o", "rw+"}},
    {"FatSourceAndDestination",
     {"mkfs.vfat", "-s", "64"},
     {"fusefat", "-f", "-o", "rw+"},
     false,
     true},
    // -d (debug) is exfat-fuse's only way to stay in the foreground.
    {"ExfatThroughExfatFuse", {"mkfs.exfat"}, {"mount.exfat-fuse", "-d"}, true},
    {"NtfsThroughNtfs3g", {"mkfs.ntfs", "-F", "-Q"}, {"ntfs-3g", "-o", "no_detach"}},
    {"BindfsMirror", {}, {"bindfs", "-f"}},
};

void PrintTo(const FuseDestination& destination, std::ostream* out) {
    *out << destination.name;
}

class FuseDestinationTest : public testing::TestWithParam<FuseDestination> {
protected:
    // Mounts the file system and makes the destination folder on it, and the source folder on it
    // or on the test's own disk; skips where that cannot be done here.
    void SetUp() override {
        if (::geteuid() != 0) GTEST_SKIP() << "needs root to mount FUSE file systems";
        if (::access("/dev/fuse", R_OK | W_OK) != 0) GTEST_SKIP() << "no usable /dev/fuse";
        if (const auto missing = Mount()) GTEST_SKIP() << *missing;
        destination_ = mountPoint_ + "/photos";
        std::filesystem::create_directory(destination_);
        source_ = GetParam().sourceOnItToo ? mountPoint_ + "/DCIM" : folder_.MakeFolder("card");
        std::filesystem::create_directories(source_);
    }

    // Makes the file system (or, for a mirror, the folder it shows) and mounts it; why not, or
    // nothing.
    std::optional<std::string> Mount() {
        const FuseDestination& destination = GetParam();
        for (const auto& program : {destination.make, destination.mount}) {
            if (!program.empty() && test::FindProgram(program.front()).empty())
                return program.front() + " is not installed";
        }
        if (destination.make.empty()) {
            below_ = folder_.MakeFolder("mirrored");
        } else {
            below_ = folder_.Join("disk.img");
            test::WriteFileBytes(below_, {});
            std::filesystem::resize_file(below_, 64 << 20);
            std::vector<std::string> make = destination.make;
            make.push_back(below_);
            const test::CommandResult made = test::RunCommand(make);
            if (made.exitStatus != 0) return "mkfs failed: " + made.output;
        }
        if (destination.needsBlockDevice) {
            loop_.emplace(below_);
            if (!loop_->attached()) return "no loop device: " + loop_->error();
        }
        return Remount();
    }

    std::optional<std::string> Remount() {
        std::vector<std::string> mount = GetParam().mount;
        mount.insert(mount.end(), {loop_ ? loop_->path() : below_, mountPoint_});
        mounted_.emplace(mount, mountPoint_, folder_.Join("fuse.out"));
        if (!mounted_->mounted()) return mounted_->error();
        return std::nullopt;
    }

    test::TempFolder folder_;
    std::string mountPoint_ = folder_.MakeFolder("mnt");
    std::string below_;
    std::optional<test::LoopDevice> loop_;
    std::optional<test::FuseDaemon> mounted_;
    std::string destination_;
    std::string source_;
};

TEST_P(FuseDestinationTest, EveryCopySucceedsAndKeepsItsBytesAndTime) {
    const std::string& destination = destination_;
    const std::string& source = source_;
    std::map<std::string, test::Bytes> photos;  // by new name
    for (int i = 1; i <= 12; ++i) {
        test::J6iFixture fixture;
        fixture.totalSize = 20000 + 1000 * i;
        test::Bytes bytes = test::MakeJ6iBytes(fixture);
        for (std::size_t b = fixture.headerSize + 2; b < bytes.size(); ++b)
            bytes[b] = static_cast<std::uint8_t>(b * i);
        char name[32];
        std::snprintf(name, sizeof name, "P%07d.J6I", i);
        test::WriteFileBytes(source + "/" + name, bytes);
        if (!GetParam().sourceOnItToo) test::SetPermissionBits(source + "/" + name, 0640);
        test::SetLastWriteTime(source + "/" + name, kShotTime);
        std::snprintf(name, sizeof name, "1997-11-23 1405 %03d.j6i", i);
        photos[name] = bytes;
    }

    const auto result = test::RunCli({"convert", "--scheme", "3", "--delete", source, destination});
    EXPECT_EQ(result.exitStatus, 0) << result.out << result.err;
    ASSERT_FALSE(result.outLines().empty()) << result.err;
    EXPECT_EQ(result.outLines().back(), "変換終了しました.");

    // Mounted afresh: what the file system kept, not what a cache shows.
    ASSERT_TRUE(mounted_->Stop()) << mounted_->error();
    if (const auto failed = Remount()) FAIL() << "cannot mount again: " << *failed;
    EXPECT_TRUE(test::FolderEntries(source).empty()) << "every source was moved";
    std::vector<std::string> expected;
    for (const auto& [name, bytes] : photos) {
        expected.push_back(name);
        const std::string copy = destination + "/" + name;
        if (!std::filesystem::exists(copy)) continue;
        EXPECT_EQ(test::ReadFileBytes(copy), bytes) << name;
        EXPECT_EQ(test::LastWriteTime(copy), kShotTime) << name;
    }
    EXPECT_EQ(test::FolderEntries(destination), expected);
}

// Exports go through the same staging and flushes as copies: after a remount each is whole and
// gives its original back.
TEST_P(FuseDestinationTest, EveryExportToJpegKeepsItsOriginal) {
    const std::string& destination = destination_;
    const std::string& source = source_;
    std::map<std::string, test::Bytes> originals;  // by original name
    for (int i = 1; i <= 8; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "P%07d.J6I", i);
        originals[name] = test::J6iWithMarkerOnlyJpeg(20000 + 3000 * static_cast<std::size_t>(i),
                                                      static_cast<std::size_t>(i), name);
        test::WriteFileBytes(source + "/" + name, originals[name]);
        test::SetLastWriteTime(source + "/" + name, kShotTime);
    }

    const auto result =
        test::RunCli({"convert", "--scheme", "3", "--delete", "--to-jpeg", source, destination});
    EXPECT_EQ(result.exitStatus, 0) << result.out << result.err;

    ASSERT_TRUE(mounted_->Stop()) << mounted_->error();
    if (const auto failed = Remount()) FAIL() << "cannot mount again: " << *failed;
    EXPECT_TRUE(test::FolderEntries(source).empty()) << "every source was moved";
    std::size_t exports = 0;
    for (const std::string& name : test::FolderEntries(destination)) {
        const auto rebuilt = RebuildJ6iOriginal(test::ReadFileBytes(destination + "/" + name));
        ASSERT_TRUE(rebuilt) << name << " is no whole export";
        EXPECT_EQ(rebuilt->bytes, originals.at(rebuilt->name)) << name;
        EXPECT_EQ(test::LastWriteTime(destination + "/" + name), kShotTime) << name;
        ++exports;
    }
    EXPECT_EQ(exports, originals.size());
}

INSTANTIATE_TEST_SUITE_P(FileSystems, FuseDestinationTest, testing::ValuesIn(kDestinations),
                         [](const testing::TestParamInfo<FuseDestination>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace kadoro
