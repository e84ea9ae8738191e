// SPDX-License-Identifier: GPL-3.0-or-later
// The information report and the JPEG conversion of the real camera files kept beside the
// repository: the lines the report shows and the names the files get.
#include <gtest/gtest.h>

#include <filesystem>

#include "convert/jpeg_converter.h"
#include "readers/exif_facts.h"
#include "report/file_info_report.h"
#include "report/report_test_support.h"
#include "support/sample_files.h"
#include "support/scoped_time_zone.h"
#include "support/temp_folder.h"

namespace kadoro {
namespace {

using Lines = std::vector<std::string>;

// The Olympus block: its maker line carries the one tolerated NUL (now a blank) and a damaged
// letter; 852077089 is 1997-01-01 00:04:49 UTC, as ExifTool reads it; "1280-1024" is no size the
// cameras of this format wrote, and "Zoom=0" does not begin with "x1.0".
const Lines kOlympusLines = {"メーカー             : OL?MPUS OPTICAL CO.,LTD.  985",
                             "撮影時刻             : 1997年01月01日 00:04:49",
                             "フラッシュ           : 未使用",
                             "解像度No             : 2",
                             "画像サイズ           : 不明",
                             "ズーム               : 使用",
                             "マクロ               : 未使用",
                             "カメラタイプ         : DCHT",
                             "カメラバージョン     : vf0-3c",
                             "カメラＩＤ           : OLYMPUS DIGITAL CAMERA"};

// What the report and the conversion give for a sample file.
struct Outcome {
    FileInfoResult result;
    Lines cameraLines;    // the report's lines after the three general ones
    const char* newName;  // scheme 3, copied as PICT0001.JPG; nothing when refused
};

struct SampleCase {
    const char* name;
    const char* file;  // under the samples folder
    Outcome withExif;
    // A build without the Exif library (the Windows build) answers as Kadoro did before it read
    // Exif: a JPEG without a readable camera text block is refused.
    Outcome withoutExif;
    const Outcome& Expected() const { return ExifSupported() ? withExif : withoutExif; }
    friend void PrintTo(const SampleCase& c, std::ostream* os) { *os << c.name; }
};

class SampleFileTest : public testing::TestWithParam<SampleCase> {
protected:
    void SetUp() override {
        if (!test::SamplesFolderPresent()) {
            GTEST_SKIP() << "the samples folder is absent: " << test::SamplesFolder();
        }
        const std::filesystem::path sample = test::SamplesFolder() / GetParam().file;
        ASSERT_TRUE(std::filesystem::is_regular_file(sample)) << "sample file missing: " << sample;
        std::filesystem::copy_file(sample, folder_.Join("PICT0001.JPG"));
    }
    test::ScopedTimeZone zone_{"JST-9"};
    test::TempFolder folder_;
};

TEST_P(SampleFileTest, ReportShowsTheCameraLines) {
    CollectingLogSink log;
    EXPECT_EQ(ShowFileInfo(folder_.Join("PICT0001.JPG"), log, &test::IsoTimeStamp),
              GetParam().Expected().result);
    ASSERT_GE(log.lines().size(), 3u);
    EXPECT_EQ(Lines(log.lines().begin() + 3, log.lines().end()), GetParam().Expected().cameraLines);
}

TEST_P(SampleFileTest, ConversionNamesTheCopy) {
    const std::string destination = folder_.MakeFolder("out");
    CollectingLogSink log;
    ConversionContext context(log, {3, false});
    const JpegConvertResult result =
        ConvertJpegFile(context, folder_.path(), "PICT0001.JPG", destination);
    if (GetParam().Expected().newName) {
        EXPECT_EQ(result, JpegConvertResult::Converted);
        EXPECT_EQ(log.lines().back(), "新名[" + std::string(GetParam().Expected().newName) + "]");
    } else {
        EXPECT_EQ(result, JpegConvertResult::FormatDiffers);
        EXPECT_EQ(log.lines().back(),
                  "フォーマットが違います! [" + folder_.Join("PICT0001.JPG") + "]");
    }
}

const Outcome kNoInformation = {FileInfoResult::LayoutDiffers, {"情報がありません"}, nullptr};
const Outcome kOlympusBlock = {FileInfoResult::Complete, kOlympusLines, "1997-01-01 0004 001 .jpg"};

// The Exif facts agree with ExifTool's reading of the files (EXIFTOOL-OUTPUT.md).
INSTANTIATE_TEST_SUITE_P(
    Samples, SampleFileTest,
    testing::Values(SampleCase{"OlympusFuzzed",
                               "metadata-extractor-images/21ad703b38e2c350215bb92a849486f3.jpg",
                               kOlympusBlock, kOlympusBlock},
                    SampleCase{"OlympusHeaderRepaired", "derived/21ad703b-header-repaired.jpg",
                               kOlympusBlock, kOlympusBlock},
                    // The position rule points into XMP text there, whose UTF-16 NULs end the
                    // reading; the picture is dated by its Exif block.
                    SampleCase{"AgfaBlockElsewhere",
                               "exiftool-t-images/ExifTool.jpg",
                               {FileInfoResult::Complete,
                                {"Exif 撮影日時        : 2001年05月19日 18:36:41",
                                 "Exif ﾒｰｶｰ            : FUJIFILM",
                                 "Exif ﾓﾃﾞﾙ            : FinePix2400Zoom",
                                 "画素数               : 100x80", "露出時間             : 不明",
                                 "絞り値               : F3.5", "ISO感度              : 100",
                                 "焦点距離             : 6.0mm", "画像の向き           : 1 (標準)"},
                                "2001-05-19 1836 001 .jpg"},
                               kNoInformation},
                    SampleCase{"SanyoWithoutBlock",
                               "metadata-extractor-images/Sanyo SR662.jpg",
                               {FileInfoResult::Complete,
                                {"Exif 撮影日時        : 2001年09月15日 18:11:27",
                                 "Exif ﾒｰｶｰ            : SANYO Electric Co.,Ltd.",
                                 "Exif ﾓﾃﾞﾙ            : SR662", "画素数               : 1024x768",
                                 "露出時間             : 1/4秒", "絞り値               : F2.8",
                                 "ISO感度              : 不明", "焦点距離             : 6.0mm",
                                 "画像の向き           : 1 (標準)"},
                                "2001-09-15 1811 001 .jpg"},
                               kNoInformation},
                    SampleCase{"OlympusExifWithoutBlock",
                               "metadata-extractor-images/Olympus C2040Z.jpg",
                               {FileInfoResult::Complete,
                                {"Exif 撮影日時        : 2002年02月28日 16:19:51",
                                 "Exif ﾒｰｶｰ            : OLYMPUS OPTICAL CO.,LTD",
                                 "Exif ﾓﾃﾞﾙ            : C2040Z", "画素数               : 400x300",
                                 "露出時間             : 1/40秒", "絞り値               : F2.0",
                                 "ISO感度              : 100", "焦点距離             : 9.5mm",
                                 "画像の向き           : 1 (標準)"},
                                "2002-02-28 1619 001 .jpg"},
                               kNoInformation}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kadoro
