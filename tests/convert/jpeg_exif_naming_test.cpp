// SPDX-License-Identifier: GPL-3.0-or-later
// Naming JPEG files by their Exif block where the camera text gives no date: which date wins,
// which maker labels the name, and what is still refused.
#include <gtest/gtest.h>

#include <filesystem>

#include "convert/jpeg_converter.h"
#include "convert/run_driver.h"
#include "platform/path_text.h"
#include "support/exif_fixture.h"
#include "support/fixture_files.h"
#include "support/jpeg_fixture.h"
#include "support/scoped_time_zone.h"
#include "support/temp_folder.h"

namespace kadoro {
namespace {

using Lines = std::vector<std::string>;
using test::Bytes;

// 2003-01-15 08:30:00 JST-9, the file time of every fixture.
constexpr std::time_t kFileTime = 1042587000;
// The length of 29 keeps the characters after the embedded NUL, as in the camera-text tests.
const std::string kOlympus = std::string("OLYMPUS OPTICAL CO.,LTD.\0 985", 29);
// 1997-11-23 14:05:09 UTC.
constexpr const char* kTimeDateLine = "TimeDate=880293909";

struct ExifNameCase {
    const char* name;
    Bytes file;
    int scheme;
    const char* expectedName;
    friend void PrintTo(const ExifNameCase& c, std::ostream* os) { *os << c.name; }
};

// Only the zone and the folder live in the fixture; each case builds its own folders, log and
// context in the test body.
class JpegExifNameTest : public testing::TestWithParam<ExifNameCase> {
protected:
    test::ScopedTimeZone zone_{"JST-9"};
    test::TempFolder folder_;
};

// The copy must be the unchanged source bytes, since Exif only decides the name; the file time is
// set so fallback rows are named from 2003-01-15 08:30 local.
TEST_P(JpegExifNameTest, NamesTheCopy) {
    const std::string source = folder_.MakeFolder("card");
    const std::string destination = folder_.MakeFolder("out");
    test::WriteFileBytes(JoinFolderPath(source, "PICT0012.JPG"), GetParam().file);
    test::SetLastWriteTime(JoinFolderPath(source, "PICT0012.JPG"), kFileTime);
    CollectingLogSink log;
    ConversionContext context(log, {GetParam().scheme, false});
    EXPECT_EQ(ConvertJpegFile(context, source, "PICT0012.JPG", destination),
              JpegConvertResult::Converted);
    EXPECT_EQ(log.lines(), (Lines{"旧名[PICT0012.JPG] →",
                                  "新名[" + std::string(GetParam().expectedName) + "]"}));
    EXPECT_EQ(test::ReadFileBytes(JoinFolderPath(destination, GetParam().expectedName)),
              GetParam().file);
}

// A JPEG carrying the given Exif tags and no camera text.
Bytes ExifOnly(const test::ExifTags& tags) {
    return test::MakeJpegWithExif(tags);
}

// Starts from a JPEG with camera text and adds the Exif tags to it, so both sources of a date are
// in one file.
Bytes TextAndExif(const std::string& block, const test::ExifTags& tags) {
    return test::WithExifBlock(test::MakeJpegWithCameraText(block), tags);
}

// Exif dates go into the name as written, with no zone shift. DateTimeOriginal wins over
// DateTimeDigitized; an all-zero original falls to the digitized date, and blank, impossible
// (February 30) or missing dates fall to the file time, as does DateTime alone. "SANYO Electric
// Co.,Ltd." gets no label, though "Sanyo Electric" camera text did. A camera-text date wins over
// Exif; when the text has none, its maker and size still label a name dated from Exif, while a
// rejected block adds no label.
INSTANTIATE_TEST_SUITE_P(
    Cases, JpegExifNameTest,
    testing::Values(
        ExifNameCase{"OriginalDateAndMakeLabel",
                     ExifOnly({.dateTimeOriginal = "2001:09:15 18:11:27",
                               .dateTimeDigitized = "2001:09:16 00:00:00",
                               .make = "OLYMPUS OPTICAL CO.,LTD"}),
                     0, "OLYMPUS 2001-09-15 1811 012 .jpg"},
        ExifNameCase{"SeikoMakeGivesItsLabel",
                     ExifOnly({.dateTimeOriginal = "2001:09:15 18:11:27", .make = "SEIKO EPSON"}),
                     1, "2001-09-15 1811 012  CP500.jpg"},
        ExifNameCase{"UpperCaseSanyoIsNoKnownMaker",
                     ExifOnly({.dateTimeOriginal = "2001:09:15 18:11:27",
                               .make = "SANYO Electric Co.,Ltd."}),
                     0, " 2001-09-15 1811 012 .jpg"},
        ExifNameCase{"OnlyTheDigitizedDate", ExifOnly({.dateTimeDigitized = "1999:12:31 23:59:58"}),
                     10, "991231-235958.jpg"},
        ExifNameCase{"ZeroOriginalFallsToDigitized",
                     ExifOnly({.dateTimeOriginal = "0000:00:00 00:00:00",
                               .dateTimeDigitized = "1999:12:31 23:59:58"}),
                     10, "991231-235958.jpg"},
        ExifNameCase{"BlankDatesFallToFileTime",
                     ExifOnly({.dateTimeOriginal = "                   ", .dateTimeDigitized = ""}),
                     10, "030115-083000.jpg"},
        ExifNameCase{"ImpossibleDateFallsToFileTime",
                     ExifOnly({.dateTimeOriginal = "2001:02:30 10:00:00"}), 10,
                     "030115-083000.jpg"},
        ExifNameCase{"EditTimeIsNeverTheShootingTime",
                     ExifOnly({.dateTime = "2004:02:26 09:36:46"}), 10, "030115-083000.jpg"},
        ExifNameCase{
            "CameraTextDateWinsOverExif",
            TextAndExif(test::CameraTextBlock(kOlympus, {kTimeDateLine, "ImageSize=640-480"}),
                        {.dateTimeOriginal = "2001:09:15 18:11:27", .make = "SEIKO"}),
            0, "OLYMPUS 1997-11-23 1405 012 640x480.jpg"},
        ExifNameCase{"CameraTextWithoutDateTakesTheExifDate",
                     TextAndExif(test::CameraTextBlock(kOlympus, {"ImageSize=640-480"}),
                                 {.dateTimeOriginal = "2001:09:15 18:11:27", .make = "SEIKO"}),
                     0, "OLYMPUS 2001-09-15 1811 012 640x480.jpg"},
        ExifNameCase{"RejectedCameraTextIsNotUsed",
                     TextAndExif("OLYMPUS\r\nTimeDate=880293909\r\nImageSize=640-480\r\n",
                                 {.dateTimeOriginal = "2001:09:15 18:11:27"}),
                     0, " 2001-09-15 1811 012 .jpg"},
        ExifNameCase{"AJpegWithNeitherIsNamedFromItsFileTime",
                     test::MakeJpegWithCameraText("no camera text"), 10, "030115-083000.jpg"}),
    [](const auto& info) { return std::string(info.param.name); });

// Goes through RunConversion rather than ConvertJpegFile, so it checks that a lower-case ".jpeg"
// file is picked up, counted once in the summary and copied with ".jpg"; the Exif original date
// gives "020228-161951".
TEST(JpegExifNamingTest, AJpegExtensionIsConvertedLikeJpg) {
    test::ScopedTimeZone zone{"JST-9"};
    test::TempFolder folder;
    const std::string source = folder.MakeFolder("card");
    const std::string destination = folder.MakeFolder("out");
    test::WriteFileBytes(JoinFolderPath(source, "dsc00042.jpeg"),
                         ExifOnly({.dateTimeOriginal = "2002:02:28 16:19:51"}));
    CollectingLogSink log;
    const RunSummary summary =
        RunConversion({source, destination, {{"dsc00042.jpeg", true}}, {10, false}}, log);
    EXPECT_EQ(summary.converted, 1u);
    EXPECT_EQ(test::FolderEntries(destination), (Lines{"020228-161951.jpg"}));
}

}  // namespace
}  // namespace kadoro
