// SPDX-License-Identifier: GPL-3.0-or-later
// kadoro-cli convert under conditions from outside the run: standard output that cannot be
// written, few file descriptors, and a second run into the same destination at the same time.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <future>
#include <map>
#include <set>

#include "cli/cli_runner.h"
#include "support/fixture_files.h"
#include "support/j6i_fixture.h"
#include "support/temp_folder.h"

namespace kadoro {
namespace {

using Lines = std::vector<std::string>;

// A command prefix that runs kadoro-cli (the shell's $0) through a shell line first.
std::vector<std::string> Through(const std::string& shellLine) {
    return {"sh", "-c", shellLine + " \"$0\" \"$@\""};
}

// count .J6I files shot in the same minute, so that their names share one base; each holds bytes
// of its own. Returns the bytes by file name.
std::map<std::string, test::Bytes> WriteSameMinutePhotos(const std::string& folder, int count,
                                                         int tag) {
    std::map<std::string, test::Bytes> photos;
    for (int i = 1; i <= count; ++i) {
        test::J6iFixture fixture;
        fixture.totalSize = 2048;
        test::Bytes bytes = test::MakeJ6iBytes(fixture);
        bytes[bytes.size() - 1] = static_cast<std::uint8_t>(i);
        bytes[bytes.size() - 2] = static_cast<std::uint8_t>(i >> 8);
        bytes[bytes.size() - 3] = static_cast<std::uint8_t>(tag);
        char name[32];
        std::snprintf(name, sizeof name, "P%07d.J6I", i);
        test::WriteFileBytes(folder + "/" + name, bytes);
        photos[name] = bytes;
    }
    return photos;
}

int CountLines(const test::CliResult& result, const std::string& prefix) {
    const Lines lines = result.outLines();
    return static_cast<int>(std::count_if(
        lines.begin(), lines.end(), [&](const std::string& l) { return l.starts_with(prefix); }));
}

class RunSideEffectsTest : public testing::Test {
protected:
    test::TempFolder folder_;
    std::string source_ = folder_.MakeFolder("card");
    std::string destination_ = folder_.MakeFolder("out");
};

TEST_F(RunSideEffectsTest, ALogThatCannotBeWrittenStopsTheRunSafelyWithStatus74) {
    const auto photos = WriteSameMinutePhotos(source_, 200, 1);
    const auto result =
        test::RunCli({"convert", "--delete", "--scheme", "3", source_, destination_},
                     Through("exec >/dev/full"));
    EXPECT_EQ(result.exitStatus, 74);
    EXPECT_NE(result.err.find("could not be written"), std::string::npos) << result.err;
    const Lines copies = test::FolderEntries(destination_);
    EXPECT_LT(copies.size(), photos.size()) << "the run goes on no further than the file at hand";
    // Nothing is lost: every photograph is at its source or, byte for byte, in the destination.
    std::multiset<test::Bytes> copied;
    for (const std::string& name : copies)
        copied.insert(test::ReadFileBytes(destination_ + "/" + name));
    for (const auto& [name, bytes] : photos) {
        const bool atSource = std::filesystem::exists(source_ + "/" + name);
        EXPECT_TRUE(atSource || copied.contains(bytes)) << name;
    }
}

TEST_F(RunSideEffectsTest, FewFileDescriptorsStillConvertEveryFile) {
    WriteSameMinutePhotos(source_, 40, 1);
    const auto result =
        test::RunCli({"convert", "--delete", "--scheme", "3", source_, destination_},
                     Through("ulimit -n 12 && exec"));
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_EQ(CountLines(result, "削除["), 40);
    EXPECT_EQ(test::FolderEntries(destination_).size(), 40u);
    EXPECT_TRUE(test::FolderEntries(source_).empty());
}

TEST_F(RunSideEffectsTest, TwoRunsIntoOneFolderPassEachOthersNamesOver) {
    constexpr int kEach = 300;
    const std::string secondSource = folder_.MakeFolder("card2");
    auto photos = WriteSameMinutePhotos(source_, kEach, 1);
    std::map<std::string, test::Bytes> all;
    for (const auto& [name, bytes] : photos)
        all["1/" + name] = bytes;
    for (const auto& [name, bytes] : WriteSameMinutePhotos(secondSource, kEach, 2))
        all["2/" + name] = bytes;

    // Scheme 5 names a photograph by its minute alone: every file wants the same names.
    auto run = [&](const std::string& source) {
        return test::RunCli({"convert", "--delete", "--scheme", "5", source, destination_});
    };
    auto first = std::async(std::launch::async, run, source_);
    auto second = std::async(std::launch::async, run, secondSource);
    const test::CliResult results[] = {first.get(), second.get()};

    std::set<std::string> loggedNames;
    for (const auto& result : results) {
        EXPECT_EQ(result.exitStatus, 0) << result.err;
        EXPECT_EQ(CountLines(result, "コピーエラー"), 0);
        EXPECT_EQ(CountLines(result, "削除["), kEach);
        for (const std::string& line : result.outLines()) {
            if (line.starts_with("新名[")) loggedNames.insert(line.substr(7, line.size() - 8));
        }
    }
    const Lines copies = test::FolderEntries(destination_);
    ASSERT_EQ(copies.size(), 2u * kEach);
    EXPECT_EQ(loggedNames, std::set<std::string>(copies.begin(), copies.end()))
        << "each run logs the names its copies got";
    std::multiset<test::Bytes> copied;
    for (const std::string& name : copies)
        copied.insert(test::ReadFileBytes(destination_ + "/" + name));
    for (const auto& [name, bytes] : all)
        EXPECT_EQ(copied.count(bytes), 1u) << name;
}

}  // namespace
}  // namespace kadoro
