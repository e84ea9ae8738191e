// SPDX-License-Identifier: GPL-3.0-or-later
// Exports built ahead of the run: in the run's order, the same bytes as built on the spot,
// files the run passed dropped, and nothing left hanging when the run ends early.
#include "convert/export_preparer.h"

#include <gtest/gtest.h>

#include "readers/j6i_export_format.h"
#include "support/fixture_files.h"
#include "support/j6i_fixture.h"
#include "support/temp_folder.h"

namespace kadoro {
namespace {

class ExportPreparerTest : public testing::Test {
protected:
    ExportPreparerTest() {
        for (int i = 1; i <= 8; ++i) {
            const std::string name = "P000000" + std::to_string(i) + ".J6I";
            test::WriteFileBytes(folder_.Join(name),
                                 test::J6iWithMarkerOnlyJpeg(5000 + 100 * i, i, name));
            names_.push_back(name);
        }
    }
    test::TempFolder folder_;
    std::vector<std::string> names_;
};

TEST_F(ExportPreparerTest, GivesTheExportsBuiltOnTheSpotInTheRunsOrder) {
    ExportPreparer preparer;
    for (const std::string& name : names_)
        preparer.Add(folder_.Join(name), name);
    // The run takes the first two, passes the third and fourth (a failed header, say), goes on.
    for (const std::size_t index : {0u, 1u, 4u, 7u}) {
        const std::string& name = names_[index];
        const auto ahead = preparer.Take(folder_.Join(name), name);
        ASSERT_TRUE(ahead) << name;
        const PreparedExport onTheSpot = PrepareExport(folder_.Join(name), name);
        EXPECT_EQ(ahead->status, PreparedExport::Status::Built) << name;
        EXPECT_EQ(ahead->bytes, onTheSpot.bytes) << name;
        EXPECT_EQ(ahead->builtFrom, onTheSpot.builtFrom) << name;
        const auto original = RebuildJ6iOriginal(ahead->bytes);
        ASSERT_TRUE(original) << name;
        EXPECT_EQ(original->bytes, test::ReadFileBytes(folder_.Join(name))) << name;
    }
    EXPECT_FALSE(preparer.Take(folder_.Join(names_[2]), names_[2])) << "passed, so dropped";
    EXPECT_FALSE(preparer.Take(folder_.Join("P0000099.J6I"), "P0000099.J6I")) << "never queued";
}

// Many more files than wait built at once, some passed: the thread rests while enough wait and
// must always wake again in time for the file the run takes next.
TEST_F(ExportPreparerTest, KeepsUpWithARunThatTakesSomeAndPassesOthers) {
    std::vector<std::string> names;
    for (int i = 10; i < 70; ++i) {
        const std::string name = "P00000" + std::to_string(i) + ".J6I";
        test::WriteFileBytes(folder_.Join(name), test::J6iWithMarkerOnlyJpeg(3000, 1, name));
        names.push_back(name);
    }
    ExportPreparer preparer;
    for (const std::string& name : names)
        preparer.Add(folder_.Join(name), name);
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i % 5 != 0 && i % 7 != 0) continue;  // passed, most of them built by then
        const auto ahead = preparer.Take(folder_.Join(names[i]), names[i]);
        ASSERT_TRUE(ahead) << names[i];
        EXPECT_EQ(ahead->bytes, PrepareExport(folder_.Join(names[i]), names[i]).bytes) << names[i];
    }
}

TEST_F(ExportPreparerTest, ARunThatStopsEarlyLeavesNothingRunning) {
    for (int round = 0; round < 20; ++round) {
        ExportPreparer preparer;
        for (const std::string& name : names_)
            preparer.Add(folder_.Join(name), name);
        if (round % 2) {
            ASSERT_TRUE(preparer.Take(folder_.Join(names_[0]), names_[0]));
        }
    }  // each preparer ends with exports queued, being built and built
}

TEST_F(ExportPreparerTest, SaysWhyAFileGaveNoExport) {
    test::J6iFixture noPicture;
    noPicture.totalSize = 400;
    test::WriteJ6iFile(folder_.Join("NOPIC.J6I"), noPicture);
    EXPECT_EQ(PrepareExport(folder_.Join("NOPIC.J6I"), "NOPIC.J6I").status,
              PreparedExport::Status::NoPicture);
    EXPECT_EQ(PrepareExport(folder_.Join("GONE.J6I"), "GONE.J6I").status,
              PreparedExport::Status::CannotOpen);
}

}  // namespace
}  // namespace kadoro
