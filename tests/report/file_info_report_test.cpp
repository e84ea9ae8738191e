// SPDX-License-Identifier: GPL-3.0-or-later
// The information report's general lines and its .J6I part, on real files.
#include "report/file_info_report.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "report/report_test_support.h"
#include "support/j6i_fixture.h"
#include "support/scoped_time_zone.h"
#include "support/temp_folder.h"

namespace kadoro {
namespace {

using Lines = std::vector<std::string>;

// Files are written to a temporary folder in the JST-9 zone; each report replaces the log's lines,
// as the cannot-open test shows.
class FileInfoReportTest : public testing::Test {
protected:
    std::string Write(const std::string& name, const test::Bytes& bytes) {
        const std::string path = folder_.Join(name);
        test::WriteFileBytes(path, bytes);
        // The fixed write time makes the report's third general line equal kStampLine.
        test::SetLastWriteTime(path, test::kStampSeconds);
        return path;
    }
    FileInfoResult Report(const std::string& path) {
        // The fixed ISO-style formatter keeps the time-stamp line independent of the machine's
        // locale.
        return ShowFileInfo(path, log_, &test::IsoTimeStamp);
    }

    test::ScopedTimeZone zone_{"JST-9"};
    test::TempFolder folder_;
    CollectingLogSink log_;
};

TEST_F(FileInfoReportTest, J6iReportShowsTheHeaderFields) {
    test::J6iFixture fixture;
    // The date is BCD: 0x97 0x05 0x03 0x14 0x07 0x09 is shown as 1997年05月03日 14:07:09.
    fixture.date = {0x97, 0x05, 0x03, 0x14, 0x07, 0x09};
    fixture.dscVersionMajor = 1;
    fixture.dscVersionMinor = 2;
    fixture.headerSize = 512;
    fixture.dcVersion = "DC-2 V1.0";
    fixture.totalSize = 2000;
    const std::string path = Write("P0000012.j6i", test::MakeJ6iBytes(fixture));

    EXPECT_EQ(Report(path), FileInfoResult::Complete);
    // Three general lines, then the four header lines.
    EXPECT_EQ(log_.lines(),
              (Lines{"[P0000012.j6i]の情報", "ﾌｧｲﾙ ｻｲｽﾞ            : 2000ﾊﾞｲﾄ", test::kStampLine,
                     "撮 影 日 付          : 1997年05月03日 14:07:09", "DSCﾊﾞｰｼﾞｮﾝ           : 1.2",
                     "ﾍﾞｯﾀﾞｰｻｲｽﾞ           : 512ﾊﾞｲﾄ", "DCﾊﾞｰｼﾞｮﾝ            : DC-2 V1.0"}));
}

TEST_F(FileInfoReportTest, J6iYearsGetTheirCenturyAndInvalidBcdShowsInFull) {
    test::J6iFixture fixture;
    // 0x9F is not valid BCD, and its nibbles are printed as tens and units anyway: 9 * 10 + 15 =
    // 105, so the month shows as 105. Year 0x01 gets the century 20.
    fixture.date = {0x01, 0x9F, 0x31, 0x00, 0x00, 0x00};
    // The result is not checked here; only the date line matters.
    Report(Write("P1.J6I", test::MakeJ6iBytes(fixture)));
    EXPECT_EQ(log_.lines().at(3), "撮 影 日 付          : 2001年105月31日 00:00:00");

    fixture.date = {0x9F, 0x01, 0x01, 0x00, 0x00, 0x00};
    Report(Write("P2.J6I", test::MakeJ6iBytes(fixture)));
    // Year 0x9F decodes to 105 and gets 19 written before it, so the line reads 19105 rather than
    // a sum.
    EXPECT_EQ(log_.lines().at(3), "撮 影 日 付          : 19105年01月01日 00:00:00");
}

struct ReportCase {
    const char* name;
    const char* fileName;
    test::Bytes content;
    FileInfoResult expected;
    Lines linesAfterGeneralOnes;
    // Lets googletest print a case by its name in failure messages.
    friend void PrintTo(const ReportCase& c, std::ostream* os) { *os << c.name; }
};

class ShortReportTest : public FileInfoReportTest,
                        public testing::WithParamInterface<ReportCase> {};

TEST_P(ShortReportTest, EndsAfterTheGeneralLines) {
    const ReportCase& c = GetParam();
    EXPECT_EQ(Report(Write(c.fileName, c.content)), c.expected);
    // The general lines are built from the case itself: the file name and the content's byte
    // count. Write gives every case the same stamp line.
    Lines expected = {"[" + std::string(c.fileName) + "]の情報",
                      "ﾌｧｲﾙ ｻｲｽﾞ            : " + std::to_string(c.content.size()) + "ﾊﾞｲﾄ",
                      test::kStampLine};
    expected.insert(expected.end(), c.linesAfterGeneralOnes.begin(), c.linesAfterGeneralOnes.end());
    EXPECT_EQ(log_.lines(), expected);
}

// The last argument names each instance after its case. Extensions are matched without regard to
// case. 100 bytes are too short for a .J6I header, while 144 bytes are read and then rejected as
// not J6I.
INSTANTIATE_TEST_SUITE_P(
    Cases, ShortReportTest,
    testing::Values(
        ReportCase{
            "RelIndex", "P0000001.REL", test::Bytes(600, 0x80), FileInfoResult::RelIndex, {}},
        ReportCase{
            "OtherExtension", "notes.txt", test::Bytes(5, 'x'), FileInfoResult::Complete, {}},
        ReportCase{"FourLetterJpegIsReadAsAJpeg",
                   "photo.JPEG",
                   test::Bytes(40, 0xFF),
                   FileInfoResult::LayoutDiffers,
                   {"情報がありません"}},
        ReportCase{"NoExtension", "README", test::Bytes{}, FileInfoResult::Complete, {}},
        ReportCase{"ShortJ6i",
                   "P1.J6I",
                   test::Bytes(100, 0x80),
                   FileInfoResult::HeaderShort,
                   {"ファィル読み込みエラー"}},
        ReportCase{"EmptyJ6i",
                   "P1.J6I",
                   test::Bytes{},
                   FileInfoResult::HeaderShort,
                   {"ファィル読み込みエラー"}},
        ReportCase{"NotJ6i",
                   "P1.j6i",
                   test::Bytes(144, 0x20),
                   FileInfoResult::LayoutDiffers,
                   {"J6Iファイルではありません"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FileInfoReportTest, FileThatCannotBeOpenedEndsTheReport) {
    // This line is gone after the next report, which shows that the report clears the log before
    // writing.
    log_.AppendLine("a line of the previous report");
    EXPECT_EQ(Report(folder_.Join("absent.J6I")), FileInfoResult::CannotOpen);
    EXPECT_EQ(log_.lines(), (Lines{"[absent.J6I]の情報", "ファイルオープンエラー"}));

    // A folder named like a JPEG also ends the report with the open error.
    EXPECT_EQ(Report(folder_.MakeFolder("folder.JPG")), FileInfoResult::CannotOpen);
    EXPECT_EQ(log_.lines().back(), "ファイルオープンエラー");
}

TEST_F(FileInfoReportTest, TimeStampInTwoSecondStepsWithoutTimeAtMidnight) {
    struct StampCase {
        std::time_t seconds;  // JST-9
        const char* expected;
    };
    const std::string path = Write("a.txt", {1});
    // Times are shown in two-second steps: 880261511 (14:05:11) shows as 14:05:10. 880210800 is
    // midnight and shows the date alone. So does 880210801, which falls into the midnight step,
    // while 880210802 shows 00:00:02.
    for (const StampCase& c :
         {StampCase{880261511, "1997/11/23 14:05:10"}, StampCase{880210800, "1997/11/23"},
          StampCase{880210801, "1997/11/23"}, StampCase{880210802, "1997/11/23 00:00:02"}}) {
        test::SetLastWriteTime(path, c.seconds);
        Report(path);
        EXPECT_EQ(log_.lines().at(2), std::string("ﾌｧｲﾙ ﾀｲﾑｽﾀﾝﾌﾟ        : ") + c.expected)
            << c.seconds;
    }
}

TEST_F(FileInfoReportTest, SizesBeyond32BitsArePrintedInFull) {
    const std::string path = folder_.Join("huge.txt");
    test::WriteFileBytes(path, {});
    // 5,000,000,000 is above 2^32 (4,294,967,296), so a 32-bit size would wrap.
    std::filesystem::resize_file(path, 5'000'000'000);  // sparse: takes no disk space
    Report(path);
    EXPECT_EQ(log_.lines().at(1), "ﾌｧｲﾙ ｻｲｽﾞ            : 5000000000ﾊﾞｲﾄ");
}

TEST(TimeStampFormatTest, CLibraryFormatFollowsTheLocale) {
    std::tm local{};
    // std::tm counts years from 1900 and months from 0: 97 and 10 mean November 1997.
    local.tm_year = 97;
    local.tm_mon = 10;
    local.tm_mday = 23;
    local.tm_hour = 14;
    local.tm_min = 5;
    local.tm_sec = 8;
    // In the default "C" locale this gives month/day/two-digit year, and with the time, 24-hour
    // h:m:s.
    EXPECT_EQ(FormatTimeStampWithCLibrary(local, true), "11/23/97 14:05:08");
    EXPECT_EQ(FormatTimeStampWithCLibrary(local, false), "11/23/97");
}

}  // namespace
}  // namespace kadoro
