// SPDX-License-Identifier: GPL-3.0-or-later
// Converting .J6I images on real files: log lines, result codes and what is left on disk.
#include "convert/j6i_converter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "platform/path_text.h"
#include "support/fixture_files.h"
#include "support/j6i_fixture.h"
#include "support/small_disk.h"
#include "support/temp_folder.h"

namespace kadoro {
namespace {

using Lines = std::vector<std::string>;

// Each test gets fresh "card" and "out" folders inside a temporary folder; tests that need another
// layout reassign source_ or destination_ before calling Convert, because Convert and the path
// helpers read these fields at call time.
class J6iConverterTest : public testing::Test {
protected:
    J6iConverterTest()
        : source_(folder_.MakeFolder("card")), destination_(folder_.MakeFolder("out")) {}

    // A fresh ConversionContext per call shares log_, so lines from several calls in one test add
    // up in order. The default options {3, false} pick the scheme that gives names like
    // "1997-11-23 1405 012.j6i" and leave the source in place, and -1 for either number keeps the
    // digits taken from the file name.
    J6iConvertResult Convert(const std::string& name, RunOptions options = {3, false},
                             int sequenceNumber = -1, int subNumber = -1) {
        ConversionContext context(log_, options);
        return ConvertJ6iFile(context, source_, name, destination_, sequenceNumber, subNumber);
    }
    std::string Source(const std::string& name) const { return JoinFolderPath(source_, name); }
    std::string Destination(const std::string& name) const {
        return JoinFolderPath(destination_, name);
    }

    // Declared ahead of source_ and destination_ because their initializers call MakeFolder on it;
    // members are built in declaration order, so moving it below them would use an unconstructed
    // object.
    test::TempFolder folder_;
    std::string source_;
    std::string destination_;
    CollectingLogSink log_;
};

// The default fixture date gives "1997-11-23 1405" and the last three digits of "P0000012" give
// "012"; the source is copied byte for byte and stays because the delete switch is off.
TEST_F(J6iConverterTest, CopiesUnderTheSchemeNameAndKeepsTheSource) {
    test::WriteJ6iFile(Source("P0000012.J6I"));
    EXPECT_EQ(Convert("P0000012.J6I"), J6iConvertResult::Converted);
    EXPECT_EQ(log_.lines(), (Lines{"旧名[P0000012.J6I]", "新名[1997-11-23 1405 012.j6i]"}));
    EXPECT_EQ(test::ReadFileBytes(Destination("1997-11-23 1405 012.j6i")), test::MakeJ6iBytes());
    EXPECT_TRUE(std::filesystem::exists(Source("P0000012.J6I")));
}

// A sequence number of 4 replaces "012" with "004", and a sub number of 2 adds "-002"; both names
// come from the same source, and FolderEntries lists them sorted.
TEST_F(J6iConverterTest, IndexNumbersReplaceTheNameDigits) {
    test::WriteJ6iFile(Source("P0000012.J6I"));
    EXPECT_EQ(Convert("P0000012.J6I", {3, false}, 4, -1), J6iConvertResult::Converted);
    EXPECT_EQ(Convert("P0000012.J6I", {3, false}, 4, 2), J6iConvertResult::Converted);
    EXPECT_EQ(test::FolderEntries(destination_),
              (Lines{"1997-11-23 1405 004-002.j6i", "1997-11-23 1405 004.j6i"}));
}

// One row per way of failing before anything is copied; name is both the printed parameter and the
// test name suffix.
struct FailureCase {
    const char* name;
    std::optional<test::Bytes> content;  // nothing: the file does not exist
    J6iConvertResult expected;
    const char* errorLine;
    friend void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }
};

class J6iConverterFailureTest : public J6iConverterTest,
                                public testing::WithParamInterface<FailureCase> {};

// The delete switch is on in every row, so the last check shows that a failed file is never
// deleted; with no content the file never existed, so there is nothing to check.
TEST_P(J6iConverterFailureTest, LogsTwoLinesAndWritesNothing) {
    if (GetParam().content) test::WriteFileBytes(Source("P1.J6I"), *GetParam().content);
    EXPECT_EQ(Convert("P1.J6I", {3, true}), GetParam().expected);
    EXPECT_EQ(log_.lines(), (Lines{"旧名[P1.J6I]", GetParam().errorLine}));
    EXPECT_TRUE(test::FolderEntries(destination_).empty());
    if (GetParam().content) {
        EXPECT_TRUE(std::filesystem::exists(Source("P1.J6I")));
    }
}

// A missing file fails to open, 100 bytes fail as a short read, and 4096 bytes of 0xFF are read in
// full but rejected as not J6I.
INSTANTIATE_TEST_SUITE_P(
    Cases, J6iConverterFailureTest,
    testing::Values(FailureCase{"Missing", std::nullopt, J6iConvertResult::CannotOpen,
                                "ファィルオープンエラー"},
                    FailureCase{"Short", test::Bytes(100, 0x80), J6iConvertResult::ReadError,
                                "ファィル読み込みエラー"},
                    FailureCase{"NotJ6i", test::Bytes(4096, 0xFF), J6iConvertResult::NotJ6i,
                                "J6Iファイルではありません"}),
    [](const auto& info) { return std::string(info.param.name); });

// With both the plain name and its "-001" form taken, the converter moves on to "-002" and leaves
// the two existing files as they were.
TEST_F(J6iConverterTest, TakenTargetGetsASuffixAndStaysUntouched) {
    test::WriteJ6iFile(Source("P0000012.J6I"));
    test::WriteFileBytes(Destination("1997-11-23 1405 012.j6i"), {'o', 'l', 'd'});
    test::WriteFileBytes(Destination("1997-11-23 1405 012-001.j6i"), {'o', 'l', 'd'});
    EXPECT_EQ(Convert("P0000012.J6I"), J6iConvertResult::Converted);
    EXPECT_EQ(log_.lines().back(), "新名[1997-11-23 1405 012-002.j6i]");
    EXPECT_EQ(test::ReadFileBytes(Destination("1997-11-23 1405 012.j6i")),
              (test::Bytes{'o', 'l', 'd'}));
    EXPECT_EQ(test::ReadFileBytes(Destination("1997-11-23 1405 012-002.j6i")),
              test::MakeJ6iBytes());
}

// Scheme 8 shortens the name to "971123-012"; the removal line carries the full source path and
// comes only after the new name is logged.
TEST_F(J6iConverterTest, DeleteSwitchRemovesTheSourceAfterTheCopy) {
    test::WriteJ6iFile(Source("P0000012.J6I"));
    EXPECT_EQ(Convert("P0000012.J6I", {8, true}), J6iConvertResult::Converted);
    EXPECT_EQ(log_.lines(), (Lines{"旧名[P0000012.J6I]", "新名[971123-012.j6i]",
                                   "削除[" + Source("P0000012.J6I") + "]"}));
    EXPECT_FALSE(std::filesystem::exists(Source("P0000012.J6I")));
    EXPECT_EQ(test::ReadFileBytes(Destination("971123-012.j6i")), test::MakeJ6iBytes());
}

// With the source read-only the copy still lands, but the run reports DeleteFailed and logs one
// more line after the removal attempt.
TEST_F(J6iConverterTest, ReadOnlySourceIsCopiedButNotDeleted) {
    test::WriteJ6iFile(Source("P0000012.J6I"));
    test::SetPermissionBits(Source("P0000012.J6I"), 0444);
    EXPECT_EQ(Convert("P0000012.J6I", {8, true}), J6iConvertResult::DeleteFailed);
    EXPECT_EQ(log_.lines(), (Lines{"旧名[P0000012.J6I]", "新名[971123-012.j6i]",
                                   "削除[" + Source("P0000012.J6I") + "]", "削除失敗"}));
    EXPECT_TRUE(std::filesystem::exists(Source("P0000012.J6I")));
    EXPECT_TRUE(std::filesystem::exists(Destination("971123-012.j6i")));
}

// Source and destination are the same folder and the file already has the scheme's name, so the
// copy goes to "-001" and the delete switch then removes the original, leaving one file.
TEST_F(J6iConverterTest, SameFolderCopiesBesideAFileThatAlreadyBearsItsName) {
    destination_ = source_;
    test::WriteJ6iFile(Source("971123-012.j6i"));
    EXPECT_EQ(Convert("971123-012.j6i", {8, true}), J6iConvertResult::Converted);
    EXPECT_EQ(log_.lines()[1], "新名[971123-012-001.j6i]");
    EXPECT_EQ(test::FolderEntries(source_), Lines{"971123-012-001.j6i"});
}

// Pointing the destination at a regular file makes the copy fail; the source must come out intact
// even with the delete switch on.
TEST_F(J6iConverterTest, DestinationThatIsNoFolderIsACopyError) {
    test::WriteJ6iFile(Source("P0000012.J6I"));
    destination_ = Source("P0000012.J6I");
    EXPECT_EQ(Convert("P0000012.J6I", {3, true}), J6iConvertResult::CopyFailed);
    EXPECT_EQ(log_.lines().back(), "コピーエラー");
    EXPECT_EQ(test::ReadFileBytes(Source("P0000012.J6I")), test::MakeJ6iBytes());
}

// A 300 KiB image cannot fit on a 64 KiB disk, so the copy fails part way; the test checks that no
// truncated file is left behind and that the source keeps its bytes.
TEST_F(J6iConverterTest, DiskFullKeepsTheSourceAndLeavesNoPartialCopy) {
    test::J6iFixture big;
    big.totalSize = 300 * 1024;
    test::WriteJ6iFile(Source("P0000012.J6I"), big);
    test::SmallDisk disk(folder_.Join("full"), 64 * 1024);
    // Skips rather than fails where the small disk cannot be mounted.
    if (!disk.mounted())
        GTEST_SKIP() << "a small disk is a tmpfs that only root can mount on Linux";
    destination_ = disk.path();

    EXPECT_EQ(Convert("P0000012.J6I", {3, true}), J6iConvertResult::CopyFailed);
    EXPECT_EQ(log_.lines(),
              (Lines{"旧名[P0000012.J6I]", "新名[1997-11-23 1405 012.j6i]", "コピーエラー"}));
    EXPECT_TRUE(test::FolderEntries(disk.path()).empty());
    EXPECT_EQ(test::ReadFileBytes(Source("P0000012.J6I")), test::MakeJ6iBytes(big));
}

// Date bytes are read a digit pair at a time with no range checks: 0x01 gives year 01, read as
// 2001, and 0x9F gives 9 × 10 + 15 = 105 as the month, which goes straight into the name.
TEST_F(J6iConverterTest, InvalidBcdDatesAreConvertedAsTheyStand) {
    test::J6iFixture fixture;
    fixture.date = {0x01, 0x9F, 0x00, 0x00, 0x00, 0x00};
    test::WriteJ6iFile(Source("P0000003.J6I"), fixture);
    EXPECT_EQ(Convert("P0000003.J6I", {3, false}), J6iConvertResult::Converted);
    EXPECT_EQ(log_.lines().back(), "新名[2001-105-00 0000 003.j6i]");
}

// Appends 61-character segments until the path reaches 400 characters, then puts a 207-character
// file name in it, so both source and destination paths run well past 255 characters.
TEST_F(J6iConverterTest, PathsLongerThan255CharactersWork) {
    std::string deep = source_;
    while (deep.size() < 400)
        deep += "/" + std::string(60, 'd');
    test::MakeFolders(deep);
    source_ = destination_ = deep;
    const std::string longName = std::string(200, 'P') + "012.J6I";
    test::WriteJ6iFile(Source(longName));
    EXPECT_EQ(Convert(longName, {3, true}), J6iConvertResult::Converted);
    EXPECT_EQ(test::FolderEntries(deep), Lines{"1997-11-23 1405 012.j6i"});
}

// Scheme 11 has no naming rule, so the converter stops after the first log line with NoScheme,
// copies nothing and keeps the source despite the delete switch.
TEST_F(J6iConverterTest, SchemeOutsideTheListCopiesNothing) {
    test::WriteJ6iFile(Source("P0000012.J6I"));
    EXPECT_EQ(Convert("P0000012.J6I", {11, true}), J6iConvertResult::NoScheme);
    EXPECT_EQ(log_.lines(), (Lines{"旧名[P0000012.J6I]", "命名方式が選択されていません"}));
    EXPECT_TRUE(test::FolderEntries(destination_).empty());
    EXPECT_TRUE(std::filesystem::exists(Source("P0000012.J6I")));
}

}  // namespace
}  // namespace kadoro
