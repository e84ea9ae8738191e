// SPDX-License-Identifier: GPL-3.0-or-later
// kadoro-cli convert --delete interrupted part-way, then run again: with --skip-identical the
// second run finishes the move with every photo once in the destination.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "cli/cli_runner.h"
#include "support/fixture_files.h"
#include "support/j6i_fixture.h"
#include "support/temp_folder.h"

namespace kadoro {
namespace {

using Lines = std::vector<std::string>;

std::string PhotoName(int number) {
    char name[32];
    std::snprintf(name, sizeof name, "P%07d.J6I", number);
    return name;
}

struct RerunCase {
    const char* name;
    bool skipIdentical;
    int duplicates;  // copies the rerun makes a second time
    friend void PrintTo(const RerunCase& c, std::ostream* os) { *os << c.name; }
};

class InterruptedMoveTest : public testing::TestWithParam<RerunCase> {
protected:
    static constexpr int kPhotos = 10;

    test::TempFolder folder_;
    std::string source_ = folder_.MakeFolder("card");
    std::string destination_ = folder_.MakeFolder("out");
};

TEST_P(InterruptedMoveTest, ARerunFinishesTheMove) {
    // Photos of bytes of their own, each named by its own number.
    std::map<test::Bytes, int> photos;
    for (int i = 1; i <= kPhotos; ++i) {
        test::J6iFixture fixture;
        fixture.totalSize = 2048 + static_cast<std::size_t>(i);
        test::WriteJ6iFile(source_ + "/" + PhotoName(i), fixture);
        photos[test::ReadFileBytes(source_ + "/" + PhotoName(i))] = i;
    }
    // What a move killed part-way leaves: the first photos moved, the next ones copied with
    // their sources still there (their group's copies were durable, their deletions had not
    // come yet), the rest untouched.
    const auto moved = test::RunCli({"convert", "--scheme", "3", "--delete", source_, destination_,
                                     PhotoName(1), PhotoName(2)});
    ASSERT_EQ(moved.exitStatus, 0) << moved.err;
    const auto copied = test::RunCli({"convert", "--scheme", "3", source_, destination_,
                                      PhotoName(3), PhotoName(4), PhotoName(5), PhotoName(6)});
    ASSERT_EQ(copied.exitStatus, 0) << copied.err;
    const Lines copiedNames = test::FolderEntries(destination_);
    ASSERT_EQ(copiedNames.size(), 6u);

    std::vector<std::string> arguments = {"convert", "--scheme", "3", "--delete"};
    if (GetParam().skipIdentical) arguments.push_back("--skip-identical");
    arguments.insert(arguments.end(), {source_, destination_});
    const auto rerun = test::RunCli(arguments);
    ASSERT_EQ(rerun.exitStatus, 0) << rerun.err;

    EXPECT_TRUE(test::FolderEntries(source_).empty()) << "every source moved";
    std::map<int, int> copiesOfPhoto;
    int suffixed = 0;
    for (const std::string& name : test::FolderEntries(destination_)) {
        const auto photo = photos.find(test::ReadFileBytes(destination_ + "/" + name));
        ASSERT_NE(photo, photos.end()) << name << " holds no photo's bytes";
        ++copiesOfPhoto[photo->second];
        if (name.find("-001.") != std::string::npos) ++suffixed;
    }
    for (int i = 1; i <= kPhotos; ++i) {
        const int expected = i >= 3 && i <= 6 && GetParam().duplicates > 0 ? 2 : 1;
        EXPECT_EQ(copiesOfPhoto[i], expected) << PhotoName(i);
    }
    EXPECT_EQ(suffixed, GetParam().duplicates);

    // The photos copied before are logged under the names they already had.
    const Lines log = rerun.outLines();
    for (int i = 3; i <= 6 && GetParam().skipIdentical; ++i) {
        const auto oldName = std::find(log.begin(), log.end(), "旧名[" + PhotoName(i) + "]");
        ASSERT_NE(oldName, log.end()) << PhotoName(i);
        ASSERT_GT(std::distance(oldName, log.end()), 2);
        EXPECT_EQ(*(oldName + 1), "新名[" + copiedNames[static_cast<std::size_t>(i) - 1] + "]");
        EXPECT_EQ(*(oldName + 2), "削除[" + source_ + "/" + PhotoName(i) + "]");
    }
}

INSTANTIATE_TEST_SUITE_P(Reruns, InterruptedMoveTest,
                         testing::Values(RerunCase{"WithSkipIdentical", true, 0},
                                         RerunCase{"WithoutTheOptionDuplicates", false, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kadoro
