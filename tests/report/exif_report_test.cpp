// SPDX-License-Identifier: GPL-3.0-or-later
// The Exif lines of the information report: after the camera text, alone, and for .JPEG files.
#include "report/file_info_report.h"

#include <gtest/gtest.h>

#include "report/report_test_support.h"
#include "support/exif_fixture.h"
#include "support/jpeg_fixture.h"
#include "support/scoped_time_zone.h"
#include "support/temp_folder.h"

namespace kadoro {
namespace {

using Lines = std::vector<std::string>;

// Each test gets a fresh temporary folder and log, and the time zone is fixed to JST-9 so that
// formatted times come out the same on any machine.
class ExifReportTest : public testing::Test {
protected:
    // The lines after the three general ones.
    Lines ReportLines(const std::string& name, const test::Bytes& file,
                      FileInfoResult expected = FileInfoResult::Complete) {
        const std::string path = folder_.Join(name);
        test::WriteFileBytes(path, file);
        // EXPECT rather than ASSERT, so the lines are still returned and compared when the result
        // code differs.
        EXPECT_EQ(ShowFileInfo(path, log_, &test::IsoTimeStamp), expected);
        // The std::min keeps begin() + 3 from passing end() when the report wrote fewer than three
        // lines, for example when the file could not be opened; the result is then empty.
        return Lines(log_.lines().begin() + std::min<std::size_t>(3, log_.lines().size()),
                     log_.lines().end());
    }

    test::ScopedTimeZone zone_{"JST-9"};
    test::TempFolder folder_;
    CollectingLogSink log_;
};

TEST_F(ExifReportTest, FollowsTheCameraTextLines) {
    const Lines lines = ReportLines(
        "PICT0001.JPG", test::WithExifBlock(test::MakeJpegWithCameraText(
                                                test::CameraTextBlock("SEIKO", {"TimeDate=-1"})),
                                            {.dateTimeOriginal = "1998:03:04 05:06:07",
                                             .make = "SEIKO EPSON",
                                             .model = "CP-500",
                                             .orientation = 8}));
    // 19 lines are the ten camera text lines followed by the nine Exif lines, so the Exif part
    // starts at index 10.
    ASSERT_EQ(lines.size(), 19u);
    EXPECT_EQ(lines[0], "メーカー             : SEIKO");
    // TimeDate=-1 gives the no-date text in the camera part, while the Exif date is still shown
    // further down.
    EXPECT_EQ(lines[1], "撮影時刻             : 撮影日付なし");
    // Tags the fixture does not write are shown as 不明, and orientation 8 is printed with its text.
    EXPECT_EQ(Lines(lines.begin() + 10, lines.end()),
              (Lines{"Exif 撮影日時        : 1998年03月04日 05:06:07",
                     "Exif ﾒｰｶｰ            : SEIKO EPSON", "Exif ﾓﾃﾞﾙ            : CP-500",
                     "画素数               : 不明", "露出時間             : 不明",
                     "絞り値               : 不明", "ISO感度              : 不明",
                     "焦点距離             : 不明", "画像の向き           : 8 (左90度回転)"}));
}

TEST_F(ExifReportTest, StandsAloneWithoutCameraTextAndInJpegFiles) {
    // Only DateTimeDigitized is given here, and the report shows it on the Exif date line all the
    // same.
    const test::Bytes exifOnly =
        test::MakeJpegWithExif({.dateTimeDigitized = "2000:01:01 00:00:01", .orientation = 6});
    // Both the upper-case three-letter extension and the lower-case four-letter one are read as
    // JPEG files.
    for (const char* name : {"DSC00001.JPG", "dsc00001.jpeg"}) {
        const Lines lines = ReportLines(name, exifOnly);
        // Nine lines means the Exif lines alone: no camera lines come before them.
        ASSERT_EQ(lines.size(), 9u) << name;
        EXPECT_EQ(lines.front(), "Exif 撮影日時        : 2000年01月01日 00:00:01") << name;
        EXPECT_EQ(lines.back(), "画像の向き           : 6 (右90度回転)") << name;
    }
    // An empty DateTimeOriginal gives the same no-date text as TimeDate=-1 does in the camera
    // part.
    EXPECT_EQ(ReportLines("BLANK.JPG", test::MakeJpegWithExif({.dateTimeOriginal = ""})).front(),
              "Exif 撮影日時        : 撮影日付なし");
    // Neither camera text nor Exif: the result is LayoutDiffers and a single line follows the
    // general ones.
    EXPECT_EQ(ReportLines("PLAIN.JPG", test::MakeJpegWithCameraText("no camera text"),
                          FileInfoResult::LayoutDiffers),
              (Lines{"情報がありません"}));
}

}  // namespace
}  // namespace kadoro
