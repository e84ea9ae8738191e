// SPDX-License-Identifier: GPL-3.0-or-later
// Converting .JPG images on real files: names from the camera text or the file time, failures.
#include "convert/jpeg_converter.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/path_text.h"
#include "support/fixture_files.h"
#include "support/jpeg_fixture.h"
#include "support/scoped_time_zone.h"
#include "support/temp_folder.h"

namespace kadoro {
namespace {

using Lines = std::vector<std::string>;

// 1997-11-23 14:05:09 UTC; 23:05:09 in the JST-9 zone these tests run in.
constexpr const char* kTimeDateLine = "TimeDate=880293909";
// 2003-01-15 08:30:00 JST-9, the file time of every fixture.
constexpr std::time_t kFileTime = 1042587000;

// Like the J6I fixture, but every test runs in the JST-9 zone, so names built from the file time
// are local times that do not depend on the machine.
class JpegConverterTest : public testing::Test {
protected:
    JpegConverterTest()
        : source_(folder_.MakeFolder("card")), destination_(folder_.MakeFolder("out")) {}

    // Every fixture gets the same file time, so any name built from it reads 2003-01-15 08:30
    // local.
    void Write(const std::string& name, const std::string& block) {
        test::WriteJpegWithCameraText(Source(name), block);
        test::SetLastWriteTime(Source(name), kFileTime);
    }
    // Unlike the J6I call there are no index numbers; the name digits come from the file name
    // alone, so "PICT0012" gives "012".
    JpegConvertResult Convert(const std::string& name, RunOptions options) {
        ConversionContext context(log_, options);
        return ConvertJpegFile(context, source_, name, destination_);
    }
    std::string Source(const std::string& name) const { return JoinFolderPath(source_, name); }
    std::string Destination(const std::string& name) const {
        return JoinFolderPath(destination_, name);
    }

    // Declared first, so it is constructed before the folder and every fixture file and destroyed
    // after them.
    test::ScopedTimeZone zone_{"JST-9"};
    test::TempFolder folder_;
    std::string source_;
    std::string destination_;
    CollectingLogSink log_;
};

// scheme picks the naming rule; block is the camera text written into the file.
struct NameCase {
    const char* name;
    std::string block;
    int scheme;
    const char* expectedName;
    friend void PrintTo(const NameCase& c, std::ostream* os) { *os << c.name; }
};

class JpegNameTest : public JpegConverterTest, public testing::WithParamInterface<NameCase> {};

// Beyond the name, the copy must match the source byte for byte and carry the source's
// modification time.
TEST_P(JpegNameTest, CopiesUnderTheNameFromTheCameraText) {
    Write("PICT0012.JPG", GetParam().block);
    EXPECT_EQ(Convert("PICT0012.JPG", {GetParam().scheme, false}), JpegConvertResult::Converted);
    EXPECT_EQ(log_.lines(), (Lines{"旧名[PICT0012.JPG] →",
                                   "新名[" + std::string(GetParam().expectedName) + "]"}));
    EXPECT_EQ(test::ReadFileBytes(Destination(GetParam().expectedName)),
              test::ReadFileBytes(Source("PICT0012.JPG")));
    EXPECT_EQ(test::LastWriteTime(Destination(GetParam().expectedName)), kFileTime);
}

// Built with an explicit length of 29 so the characters after the embedded NUL stay in the string;
// the const char* constructor alone would stop at the NUL after "LTD.".
const std::string kOlympus = std::string("OLYMPUS OPTICAL CO.,LTD.\0 985", 29);

// TimeDate is printed in UTC: 880293909 gives 14:05 rather than 23:05 local, and 1042587000, the
// local file time 2003-01-15 08:30, gives 2003-01-14 because it is 23:30 UTC. Without a usable
// TimeDate the local file time is used. In the Sanyo row the size comes from Resolution=2 rather
// than ImageSize, and an empty maker or size field still leaves its space in the name.
INSTANTIATE_TEST_SUITE_P(
    Cases, JpegNameTest,
    testing::Values(
        NameCase{"UtcShootingTime",
                 test::CameraTextBlock(kOlympus, {kTimeDateLine, "ImageSize=640-480"}), 0,
                 "OLYMPUS 1997-11-23 1405 012 640x480.jpg"},
        NameCase{
            "HighFineSize",
            test::CameraTextBlock(kOlympus, {kTimeDateLine, "Resolution=3", "ImageSize=1024-768"}),
            4, "1997-11-23 1405 012 H.jpg"},
        NameCase{"SanyoByResolution",
                 test::CameraTextBlock("Sanyo Electric",
                                       {kTimeDateLine, "Resolution=2", "ImageSize=320-240"}),
                 2, "1997-11-23 1405 640x480 CP200 012.jpg"},
        NameCase{"SeikoWithoutSize", test::CameraTextBlock("SEIKO EPSON", {kTimeDateLine}), 1,
                 "1997-11-23 1405 012  CP500.jpg"},
        NameCase{"NoTimeDateUsesLocalFileTime",
                 test::CameraTextBlock(kOlympus, {"ImageSize=320-240"}), 10, "030115-083000.jpg"},
        NameCase{"TimeDateMinusOneUsesFileTime", test::CameraTextBlock("Agfa", {"TimeDate=-1"}), 3,
                 "2003-01-15 0830 012 .jpg"},
        NameCase{"EmptyBlockUsesFileTimeAndNoLabels", test::CameraTextBlock("", {}), 0,
                 " 2003-01-15 0830 012 .jpg"},
        NameCase{"TwoDigitYearOf2003IsZeroPadded",
                 test::CameraTextBlock("SEIKO", {"TimeDate=1042587000"}), 8, "030114-012.jpg"}),
    [](const auto& info) { return std::string(info.param.name); });

// A block whose first line is "[diag info]" is accepted as a record with no fields, so the name
// takes its date from the file time.
TEST_F(JpegConverterTest, FirstLineDiagInfoIsAnEmptyRecord) {
    Write("P1.JPG", std::string("[diag info]\r\n"));
    EXPECT_EQ(Convert("P1.JPG", {5, false}), JpegConvertResult::Converted);
    EXPECT_EQ(log_.lines().back(), "新名[2003-01-15 0830 .jpg]");
}

// A rejected camera text in a file that is no JPEG at all (no start-of-image marker).
TEST_F(JpegConverterTest, AFileThatIsNoJpegNamesTheFullPath) {
    // The text starts with GIF89a rather than a JPEG marker; the error line carries the full
    // source path, and nothing is copied or deleted though the delete switch is on.
    const std::string text = "GIF89a OLYMPUS\r\nTimeDate=880293909\r\n";
    test::WriteFileBytes(Source("P1.JPG"), test::Bytes(text.begin(), text.end()));
    EXPECT_EQ(Convert("P1.JPG", {0, true}), JpegConvertResult::FormatDiffers);
    EXPECT_EQ(log_.lines(),
              (Lines{"旧名[P1.JPG] →", "フォーマットが違います! [" + Source("P1.JPG") + "]"}));
    EXPECT_TRUE(test::FolderEntries(destination_).empty());
    EXPECT_TRUE(std::filesystem::exists(Source("P1.JPG")));
}

// With no file, the failure is logged right after the old-name line and nothing else follows.
TEST_F(JpegConverterTest, MissingFileCannotBeOpened) {
    EXPECT_EQ(Convert("P1.JPG", {0, false}), JpegConvertResult::CannotOpen);
    EXPECT_EQ(log_.lines(), (Lines{"旧名[P1.JPG] →", "ファイルがオープンできません!"}));
}

// Only the plain name is taken, so "-001" is enough; the existing file keeps its bytes.
TEST_F(JpegConverterTest, TakenNameGetsASuffix) {
    Write("PICT0012.JPG", test::CameraTextBlock(kOlympus, {kTimeDateLine}));
    test::WriteFileBytes(Destination("971123-012.jpg"), {'o', 'l', 'd'});
    EXPECT_EQ(Convert("PICT0012.JPG", {8, false}), JpegConvertResult::Converted);
    EXPECT_EQ(log_.lines().back(), "新名[971123-012-001.jpg]");
    EXPECT_EQ(test::ReadFileBytes(Destination("971123-012.jpg")), (test::Bytes{'o', 'l', 'd'}));
}

// Both files share one log and one destination; the first is copied and deleted, while the second
// is copied as "971123-013" but its read-only source stays and the result is DeleteFailed.
TEST_F(JpegConverterTest, DeleteSwitchAndItsRefusal) {
    Write("PICT0012.JPG", test::CameraTextBlock(kOlympus, {kTimeDateLine}));
    Write("PICT0013.JPG", test::CameraTextBlock(kOlympus, {kTimeDateLine}));
    test::SetPermissionBits(Source("PICT0013.JPG"), 0444);

    EXPECT_EQ(Convert("PICT0012.JPG", {8, true}), JpegConvertResult::Converted);
    EXPECT_EQ(log_.lines().back(), "削除[" + Source("PICT0012.JPG") + "]");
    EXPECT_FALSE(std::filesystem::exists(Source("PICT0012.JPG")));

    EXPECT_EQ(Convert("PICT0013.JPG", {8, true}), JpegConvertResult::DeleteFailed);
    EXPECT_EQ(log_.lines().back(), "削除失敗");
    EXPECT_TRUE(std::filesystem::exists(Source("PICT0013.JPG")));
    EXPECT_TRUE(std::filesystem::exists(Destination("971123-013.jpg")));
}

// The same failure as in the J6I test, but the JPEG path's message ends in an exclamation mark.
TEST_F(JpegConverterTest, CopyErrorHasItsExclamationMark) {
    Write("PICT0012.JPG", test::CameraTextBlock(kOlympus, {kTimeDateLine}));
    destination_ = Source("PICT0012.JPG");  // a file, not a folder
    EXPECT_EQ(Convert("PICT0012.JPG", {8, true}), JpegConvertResult::CopyFailed);
    EXPECT_EQ(log_.lines().back(), "コピーエラー!");
    EXPECT_TRUE(std::filesystem::exists(Source("PICT0012.JPG")));
}

}  // namespace
}  // namespace kadoro
