// SPDX-License-Identifier: GPL-3.0-or-later
// kadoro-cli.exe as a Windows user runs it: folders with Japanese names given with a drive letter
// and backslashes (or slashes), UTF-8 output, the same exit statuses as on Linux.
#include <gtest/gtest.h>

#include <string>

#include "readers/j6i_export_format.h"
#include "readers/j6i_picture.h"
#include "support/fixture_files.h"
#include "support/j6i_fixture.h"
#include "support/temp_folder.h"
#include "windows/child_process.h"

namespace kadoro {
namespace {

using Lines = std::vector<std::string>;

// Splits on '\n' and drops one trailing '\r' from each line, so CRLF output compares like LF:
// "a\r\nb\n" gives {"a","b"}, with no empty last line, while "a\n\nb" keeps its empty middle line.
Lines SplitLines(const std::string& text) {
    Lines lines;
    std::size_t start = 0;
    while (start < text.size()) {
        auto end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

std::string WithSlashes(std::string path) {
    for (char& c : path) {
        if (c == '\\') c = '/';
    }
    return path;
}

class CliWindowsTest : public testing::Test {
protected:
    // Each test gets two folders with Japanese names and one J6I fixture in the source, named with
    // a backslash path as Windows users write it.
    CliWindowsTest()
        : source_(folder_.MakeFolder("入力")), destination_(folder_.MakeFolder("出力")) {
        test::WriteJ6iFile(folder_.Join("入力\\写真0000012.J6I"));
    }
    test::ChildResult Run(const std::vector<std::string>& arguments) {
        return test::RunChild(test::ProgramBeside(KADORO_CLI_NAME), arguments);
    }

    test::TempFolder folder_;
    std::string source_;
    std::string destination_;
};

TEST_F(CliWindowsTest, ConvertsBetweenJapaneseFoldersGivenWithBackslashes) {
    // Index 1 and 2 of a full drive path such as "C:\..." are ":\", which confirms that the folder
    // is given with a drive letter.
    ASSERT_EQ(source_.substr(1, 2), ":\\") << "a full path with a drive letter: " << source_;
    const auto result = Run({"convert", "--scheme", "3", source_, destination_});
    EXPECT_EQ(result.exitCode, 0) << result.errors;
    // Four lines are expected: the file's name, its old name, its new name and the closing
    // message.
    EXPECT_EQ(SplitLines(result.output),
              (Lines{"写真0000012.J6I", "旧名[写真0000012.J6I]", "新名[1997-11-23 1405 012.j6i]",
                     "変換終了しました."}));
    // The copy must match the fixture byte for byte under its new name.
    EXPECT_EQ(test::ReadFileBytes(destination_ + "\\1997-11-23 1405 012.j6i"),
              test::MakeJ6iBytes());
}

TEST_F(CliWindowsTest, SlashesAndATrailingSeparatorWorkToo) {
    // Slashes throughout and a trailing "/" on the source must give the same result as the
    // backslash form.
    const auto result = Run({"convert", "--scheme", "3", "--delete", WithSlashes(source_) + "/",
                             WithSlashes(destination_)});
    EXPECT_EQ(result.exitCode, 0) << result.errors;
    // The deleted source is named as Windows spells paths.
    EXPECT_EQ(SplitLines(result.output).at(3), "削除[" + source_ + "\\写真0000012.J6I]");
    EXPECT_EQ(test::FolderEntries(source_), Lines{});
    EXPECT_EQ(test::FolderEntries(destination_), Lines{"1997-11-23 1405 012.j6i"});
}

TEST_F(CliWindowsTest, AReadOnlySourceIsCopiedButNotDeleted) {
    test::SetPermissionBits(source_ + "\\写真0000012.J6I", 0444);
    // The read-only source is copied but not deleted; the run exits 1 and the fifth output line
    // reports the failed delete.
    const auto result = Run({"convert", "--scheme", "3", "--delete", source_, destination_});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(SplitLines(result.output).at(4), "削除失敗");
    EXPECT_EQ(test::FolderEntries(source_), Lines{"写真0000012.J6I"});
    EXPECT_EQ(test::FolderEntries(destination_), Lines{"1997-11-23 1405 012.j6i"});
}

// Exports cannot be made here (no Exif library), but one made elsewhere gives its original back.
TEST_F(CliWindowsTest, RestoreGivesTheOriginalBackUnderItsName) {
    // The original is built here so the restored file can be compared with it byte for byte.
    const test::Bytes original = test::J6iWithMarkerOnlyJpeg(3000, 5, "TRAIL");
    const auto picture = FindJ6iPicture(original);
    ASSERT_TRUE(picture);
    const auto exported = BuildJ6iExport(original, *picture, "写真0000012.J6I", std::nullopt);
    ASSERT_TRUE(exported);
    test::WriteFileBytes(folder_.Join("export.jpg"), *exported);

    const auto result = Run({"restore", folder_.Join("export.jpg"), destination_});
    EXPECT_EQ(result.exitCode, 0) << result.errors;
    EXPECT_EQ(SplitLines(result.output), (Lines{"新名[写真0000012.J6I]"}));
    EXPECT_EQ(test::ReadFileBytes(destination_ + "\\写真0000012.J6I"), original);
    // Exit status 64 for --to-jpeg shows that this build refuses the JPEG conversion.
    EXPECT_EQ(Run({"convert", "--to-jpeg", source_, destination_}).exitCode, 64)
        << "this build writes no Exif";
}

struct UsageCase {
    const char* name;
    std::vector<std::string> arguments;  // after "convert"; "SRC" and "DST" stand for the folders
    int exitCode;                        // 64 a usage error, 66 a source that cannot be read
};

class CliWindowsUsageTest : public CliWindowsTest, public testing::WithParamInterface<UsageCase> {};

// "SRC" and "DST" are replaced with the fixture's folders; in each row the destination must stay
// empty.
TEST_P(CliWindowsUsageTest, ExitsWithItsStatusAndConvertsNothing) {
    std::vector<std::string> arguments = {"convert"};
    for (const std::string& argument : GetParam().arguments) {
        arguments.push_back(argument == "SRC"   ? source_
                            : argument == "DST" ? destination_
                                                : argument);
    }
    const auto result = Run(arguments);
    EXPECT_EQ(result.exitCode, GetParam().exitCode) << result.output;
    EXPECT_TRUE(test::FolderEntries(destination_).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CliWindowsUsageTest,
    testing::Values(UsageCase{"MissingSource", {"Z:\\no\\such\\folder", "DST"}, 66},
                    UsageCase{"FileWithABackslash", {"SRC", "DST", "sub\\写真0000012.J6I"}, 64},
                    UsageCase{"FileWithADrive", {"SRC", "DST", "C:写真0000012.J6I"}, 64}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kadoro
