// SPDX-License-Identifier: GPL-3.0-or-later
// The JPEG camera information reader: block position, line rules, settings, and the samples.
#include "readers/jpeg_camera_info.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "support/fixture_files.h"
#include "support/jpeg_fixture.h"
#include "support/sample_files.h"
#include "support/scoped_time_zone.h"
#include "support/temp_folder.h"

namespace kadoro {

// Found by GoogleTest through the enum's namespace, so that failures print the result code.
static void PrintTo(JpegReadResult result, std::ostream* os) {
    *os << static_cast<int>(result);
}

namespace {

using namespace std::string_literals;
using test::Bytes;

// A breakdown as gmtime gives it: year since 1900, month from 0, weekday from Sunday = 0.
std::tm Utc(int year, int month, int day, int hour, int minute, int second, int weekday,
            int yearDay) {
    // Zero-initialised first, so tm_isdst and any field not passed in are 0. ExpectSameRecord
    // compares tm_isdst too, so the reader's breakdown must also leave it at 0.
    std::tm calendar{};
    calendar.tm_year = year;
    calendar.tm_mon = month;
    calendar.tm_mday = day;
    calendar.tm_hour = hour;
    calendar.tm_min = minute;
    calendar.tm_sec = second;
    calendar.tm_wday = weekday;
    calendar.tm_yday = yearDay;
    return calendar;
}

// The record a caller hands in with every field set, so that the clear step shows.
JpegCameraInfo DirtyRecord() {
    JpegCameraInfo info;
    info.maker = "stale maker";
    info.shotTime = Utc(99, 5, 14, 13, 12, 11, 2, 150);
    info.flash = 7;
    // Every field holds a value that an empty or failed read would not give (resolution 8,
    // imageSize 2, a 1999 date), so any field the reader fails to reset shows up as stale.
    info.resolution = 8;
    info.imageSize = 2;
    info.zoom = 1;
    info.macro = 9;
    info.cameraType = "OLD";
    info.serialNo = "old serial";
    info.cameraVersion = "old version";
    info.cameraId = "old id";
    return info;
}

// DirtyRecord after the clear step: only the year of the shooting time is reset.
JpegCameraInfo ClearedDirtyRecord() {
    JpegCameraInfo info = DirtyRecord();
    info.maker = "";
    // Only the year is reset. The other shooting-time fields keep DirtyRecord's values, so every
    // row without a TimeDate line requires the reader to leave them as handed in.
    info.shotTime.tm_year = 0;
    info.flash = 0;
    // Resolution and image size clear to -1, the other numbers to 0 and the texts to empty.
    info.resolution = -1;
    info.imageSize = -1;
    info.zoom = 0;
    info.macro = 0;
    info.cameraType = "";
    info.serialNo = "";
    info.cameraVersion = "";
    info.cameraId = "";
    return info;
}

// Compares every field, each tm member included, in its own EXPECT, so that a failure names the
// field that differs.
void ExpectSameRecord(const JpegCameraInfo& actual, const JpegCameraInfo& expected) {
    EXPECT_EQ(actual.maker, expected.maker);
    EXPECT_EQ(actual.shotTime.tm_year, expected.shotTime.tm_year);
    EXPECT_EQ(actual.shotTime.tm_mon, expected.shotTime.tm_mon);
    EXPECT_EQ(actual.shotTime.tm_mday, expected.shotTime.tm_mday);
    EXPECT_EQ(actual.shotTime.tm_hour, expected.shotTime.tm_hour);
    EXPECT_EQ(actual.shotTime.tm_min, expected.shotTime.tm_min);
    EXPECT_EQ(actual.shotTime.tm_sec, expected.shotTime.tm_sec);
    EXPECT_EQ(actual.shotTime.tm_wday, expected.shotTime.tm_wday);
    EXPECT_EQ(actual.shotTime.tm_yday, expected.shotTime.tm_yday);
    EXPECT_EQ(actual.shotTime.tm_isdst, expected.shotTime.tm_isdst);
    EXPECT_EQ(actual.flash, expected.flash);
    EXPECT_EQ(actual.resolution, expected.resolution);
    EXPECT_EQ(actual.imageSize, expected.imageSize);
    EXPECT_EQ(actual.zoom, expected.zoom);
    EXPECT_EQ(actual.macro, expected.macro);
    EXPECT_EQ(actual.cameraType, expected.cameraType);
    EXPECT_EQ(actual.serialNo, expected.serialNo);
    EXPECT_EQ(actual.cameraVersion, expected.cameraVersion);
    EXPECT_EQ(actual.cameraId, expected.cameraId);
}

// The second segment's length decides where the block lands in the file; the default length gives
// the usual position of 42.
Bytes Jpeg(std::string_view block, std::uint16_t secondSegmentLength = test::kJfxxSegmentLength) {
    return test::MakeJpegWithCameraText(block, secondSegmentLength);
}

Bytes Camera(std::string_view maker, const std::vector<std::string>& lines) {
    return Jpeg(test::CameraTextBlock(maker, lines));
}

// The file ends right after the block, without the image data that normally follows it.
Bytes EndingWith(std::string_view block) {
    // Drops the two bytes that the fixture appends after the block, so the block's last byte
    // becomes the file's last byte.
    Bytes bytes = Jpeg(block);
    bytes.resize(bytes.size() - 2);
    return bytes;
}

Bytes FirstBytes(Bytes bytes, std::size_t count) {
    bytes.resize(count);
    return bytes;
}

// Repeats A to Z, so any length has a known prefix: Letters(36) begins with Letters(29), which
// lets a row state where a text is cut.
std::string Letters(std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i)
        text.push_back(static_cast<char>('A' + i % 26));
    return text;
}

using RecordChange = std::function<void(JpegCameraInfo&)>;

struct BlockCase {
    const char* name;
    Bytes file;
    JpegReadResult expected;
    // Applied to the cleared record to give the expected one; unset where the read stops midway
    // and the record is left unchecked.
    RecordChange record;
    friend void PrintTo(const BlockCase& c, std::ostream* os) { *os << c.name; }
};

class CameraBlockTest : public testing::TestWithParam<BlockCase> {};

// Each row runs the path reader and the in-memory parser on the same bytes, both from a dirty
// record. The two records must first agree field by field. Then, if the row carries a change, the
// file result is checked against the cleared record with that change applied.
TEST_P(CameraBlockTest, FileAndMemoryGiveTheExpectedRecord) {
    const test::ScopedTimeZone zone("JST-9");  // nine hours off UTC: a local breakdown shows
    const test::TempFolder folder;
    const std::string path = folder.Join("P0000001.JPG");
    test::WriteFileBytes(path, GetParam().file);

    JpegCameraInfo fromFile = DirtyRecord();
    EXPECT_EQ(ReadJpegCameraInfo(path, fromFile), GetParam().expected);
    JpegCameraInfo fromMemory = DirtyRecord();
    EXPECT_EQ(ParseJpegCameraInfo(GetParam().file, fromMemory), GetParam().expected);
    {
        SCOPED_TRACE("memory parse against file read");
        ExpectSameRecord(fromMemory, fromFile);
    }
    // Rows whose read stops midway carry no change. For them only the agreement between the file
    // read and the memory parse is required.
    if (GetParam().record) {
        JpegCameraInfo expected = ClearedDirtyRecord();
        GetParam().record(expected);
        ExpectSameRecord(fromFile, expected);
    }
}

// Used where the reader gives up or finds nothing before any setting. The record must then equal
// the cleared one exactly, with nothing filled before the failure.
const RecordChange kNothingButCleared = [](JpegCameraInfo&) {};

// The block lies at 26 plus the big-endian length in bytes 22 and 23, so 0x0100 gives 282 and
// 0xFFFF gives 65561. A file of 23 bytes lacks those length bytes. Files of 24 and 42 bytes have
// them but end before the position or exactly at it. All three give LayoutDiffers with a record
// that is only cleared.
INSTANTIATE_TEST_SUITE_P(
    Position, CameraBlockTest,
    testing::Values(
        BlockCase{"BlockAt42", Camera("OLYMPUS", {"Flash=1"}), JpegReadResult::Read,
                  [](JpegCameraInfo& r) {
                      r.maker = "OLYMPUS";
                      r.flash = 1;
                  }},
        BlockCase{"BlockAt282", Jpeg(test::CameraTextBlock("AGFA", {"Macro=1"}), 0x0100),
                  JpegReadResult::Read,
                  [](JpegCameraInfo& r) {
                      r.maker = "AGFA";
                      r.macro = 1;
                  }},
        BlockCase{"BlockAt65561", Jpeg(test::CameraTextBlock("AGFA", {"Macro=1"}), 0xFFFF),
                  JpegReadResult::Read,
                  [](JpegCameraInfo& r) {
                      r.maker = "AGFA";
                      r.macro = 1;
                  }},
        BlockCase{"EmptyFile", Bytes{}, JpegReadResult::LayoutDiffers, kNothingButCleared},
        BlockCase{"FileOf23Bytes", FirstBytes(Camera("M", {}), 23), JpegReadResult::LayoutDiffers,
                  kNothingButCleared},
        BlockCase{"FileOf24BytesEndsBeforePosition", FirstBytes(Camera("M", {}), 24),
                  JpegReadResult::LayoutDiffers, kNothingButCleared},
        BlockCase{"FileEndsAtPosition", FirstBytes(Camera("M", {}), 42),
                  JpegReadResult::LayoutDiffers, kNothingButCleared}),
    [](const auto& info) { return std::string(info.param.name); });

// The first line of the block is the maker. The block must close with a line starting with the
// eleven characters "[diag info]"; that line may carry more text and, at end of file, needs no CR
// LF. A first line that is already the closing line gives Empty. Lines end only at CR LF, so an LF
// alone or a line cut by the end of file gives LayoutDiffers. Empty lines, lines without a known
// key and a line of just "=5" are skipped.
INSTANTIATE_TEST_SUITE_P(
    Lines, CameraBlockTest,
    testing::Values(
        BlockCase{"MakerAndEndLineOnly", Jpeg("Maker\r\n[diag info]\r\n"), JpegReadResult::Read,
                  [](JpegCameraInfo& r) { r.maker = "Maker"; }},
        BlockCase{"FirstLineIsEndLine", Jpeg("[diag info]\r\nFlash=1\r\n"), JpegReadResult::Empty,
                  kNothingButCleared},
        BlockCase{"EndLineMayGoOn", Jpeg("M\r\n[diag info] 2\r\nFlash=1\r\n"), JpegReadResult::Read,
                  [](JpegCameraInfo& r) { r.maker = "M"; }},
        BlockCase{"EndLineAtEndOfFileWithoutCrLf", EndingWith("M\r\nFlash=1\r\n[diag info]"),
                  JpegReadResult::Read,
                  [](JpegCameraInfo& r) {
                      r.maker = "M";
                      r.flash = 1;
                  }},
        BlockCase{"EndLineNeedsAllElevenCharacters", EndingWith("M\r\nFlash=1\r\n[diag info\r\n"),
                  JpegReadResult::LayoutDiffers, nullptr},
        BlockCase{"MissingEndLineAtEndOfFile", EndingWith("M\r\nFlash=1\r\nType=DC\r\n"),
                  JpegReadResult::LayoutDiffers,
                  [](JpegCameraInfo& r) {
                      // There is no closing line, yet the settings read before the end of file
                      // stay in the record even though the result is LayoutDiffers.
                      r.maker = "M";
                      r.flash = 1;
                      r.cameraType = "DC";
                  }},
        BlockCase{"MissingEndLineBeforeImageData", Jpeg("M\r\nFlash=1\r\n"),
                  JpegReadResult::LayoutDiffers, nullptr},
        BlockCase{"Line36CharactersAccepted", Camera(Letters(36), {"ID=" + Letters(33)}),
                  JpegReadResult::Read,
                  [](JpegCameraInfo& r) {
                      // Both lines are 36 characters and accepted. The maker keeps only 29 of its
                      // letters and the ID value 31 of its 33, so line length and field room are
                      // separate limits.
                      r.maker = Letters(29);
                      r.cameraId = Letters(31);
                  }},
        BlockCase{"MakerLine37CharactersRejected", Camera(Letters(37), {}),
                  JpegReadResult::LayoutDiffers, kNothingButCleared},
        BlockCase{"SettingLine37CharactersRejected", Camera("M", {"ID=" + Letters(34)}),
                  JpegReadResult::LayoutDiffers, nullptr},
        BlockCase{"LineEndedByLfAlone", Jpeg("M\r\nFlash=1\nMacro=1\r\n[diag info]\r\n"),
                  JpegReadResult::LayoutDiffers, nullptr},
        BlockCase{"LineCutByEndOfFile", EndingWith("M\r\nFlash=1"), JpegReadResult::LayoutDiffers,
                  nullptr},
        // Lines are read 123 bytes at a time: what follows the first 123 bytes of a long line is
        // a line of its own.
        BlockCase{"LongLineRestIsNextLine",
                  Jpeg("M\r\nFlash=1\r" + std::string(115, 'x') + "Macro=1\r\n[diag info]\r\n"),
                  JpegReadResult::Read,
                  [](JpegCameraInfo& r) {
                      // "Flash=1\r" plus 115 x's is exactly 123 bytes. That piece is read as one
                      // line carrying Flash=1, and the next piece starts at "Macro=1", which is
                      // taken as a setting of its own.
                      r.maker = "M";
                      r.flash = 1;
                      r.macro = 1;
                  }},
        BlockCase{"LongLineRestOneByteEarlier",
                  Jpeg("M\r\nFlash=1\r" + std::string(114, 'x') + "Macro=1\r\n[diag info]\r\n"),
                  JpegReadResult::Read,
                  [](JpegCameraInfo& r) {
                      // With 114 x's, the first 123 bytes end one byte into "Macro". The next
                      // piece begins "acro=1", matches no key, and macro stays 0.
                      r.maker = "M";
                      r.flash = 1;
                  }},
        BlockCase{
            "OtherLinesSkipped",
            Camera("M", {"[picture info]", "Shutter=8971", "Fnumber=F2.8", "Protect=0", "", "=5"}),
            JpegReadResult::Read, [](JpegCameraInfo& r) { r.maker = "M"; }}),
    [](const auto& info) { return std::string(info.param.name); });

// One NUL in the block is taken as a blank in its text. A second NUL, in the same line or a later
// one, gives LayoutDiffers. A NUL directly after a CR is not counted.
INSTANTIATE_TEST_SUITE_P(
    Nul, CameraBlockTest,
    testing::Values(BlockCase{"MakerNulTakenAsBlank", Camera("OLYMPUS\0 985"s, {"Flash=1"}),
                              JpegReadResult::Read,
                              [](JpegCameraInfo& r) {
                                  // The NUL becomes a blank next to the blank that already follows
                                  // it, hence two blanks before 985.
                                  r.maker = "OLYMPUS  985";
                                  r.flash = 1;
                              }},
                    BlockCase{"SettingNulTakenAsBlank", Camera("M", {"Type=AB\0"s}),
                              JpegReadResult::Read,
                              [](JpegCameraInfo& r) {
                                  r.maker = "M";
                                  r.cameraType = "AB ";
                              }},
                    BlockCase{"SecondNulInSameLine", Camera("A\0B\0"s, {}),
                              JpegReadResult::LayoutDiffers, kNothingButCleared},
                    BlockCase{"SecondNulInLaterLine", Camera("A\0"s, {"Flash=1", "Type=\0"s}),
                              JpegReadResult::LayoutDiffers, nullptr},
                    BlockCase{"NulAfterCrNotCounted",
                              Jpeg("A\0\r\nFlash=1\r\0\nMacro=1\r\n[diag info]\r\n"s),
                              JpegReadResult::Read,
                              [](JpegCameraInfo& r) {
                                  // The NUL before the first CR LF counts and becomes a blank. The
                                  // NUL after "Flash=1\r" is not counted, so the read continues
                                  // and still takes Macro.
                                  r.maker = "A ";
                                  r.flash = 1;
                                  r.macro = 1;
                              }}),
    [](const auto& info) { return std::string(info.param.name); });

// TimeDate holds seconds since 1970 and is broken down in UTC. -1 and values beyond the calendar
// leave the date unset, while 0 gives 1 January 1970, a Thursday (weekday 4).
INSTANTIATE_TEST_SUITE_P(
    TimeDate, CameraBlockTest,
    testing::Values(
        BlockCase{"MinusOneGivesNoDate", Camera("M", {"TimeDate=-1"}), JpegReadResult::Read,
                  [](JpegCameraInfo& r) { r.maker = "M"; }},
        BlockCase{"ZeroIsTheEpoch", Camera("M", {"TimeDate=0"}), JpegReadResult::Read,
                  [](JpegCameraInfo& r) {
                      r.maker = "M";
                      r.shotTime = Utc(70, 0, 1, 0, 0, 0, 4, 0);
                  }},
        BlockCase{"BrokenDownInUtc", Camera("M", {"TimeDate=852077089"}), JpegReadResult::Read,
                  [](JpegCameraInfo& r) {
                      r.maker = "M";
                      // 852077089 is 9862 days after 1970 (27 years with 7 leap days), which is
                      // 1997-01-01, plus 289 seconds, or 00:04:49. 9862 mod 7 is 6, and six days
                      // after a Thursday is a Wednesday, weekday 3.
                      r.shotTime = Utc(97, 0, 1, 0, 4, 49, 3, 0);
                  }},
        BlockCase{"BlanksSignAndTrailingText", Camera("M", {"TimeDate= +852077089 s"}),
                  JpegReadResult::Read,
                  [](JpegCameraInfo& r) {
                      // Leading blanks and a plus sign are accepted, and text after the digits is
                      // ignored.
                      r.maker = "M";
                      r.shotTime = Utc(97, 0, 1, 0, 4, 49, 3, 0);
                  }},
        BlockCase{"After2038", Camera("M", {"TimeDate=4102444800"}), JpegReadResult::Read,
                  [](JpegCameraInfo& r) {
                      r.maker = "M";
                      // 4102444800 is 2100-01-01, beyond the range of a signed 32-bit second
                      // count. It still breaks down, as tm_year 200 on a Friday.
                      r.shotTime = Utc(200, 0, 1, 0, 0, 0, 5, 0);
                  }},
        BlockCase{"BeyondTheCalendarGivesNoDate", Camera("M", {"TimeDate=99999999999999999999"}),
                  JpegReadResult::Read, [](JpegCameraInfo& r) { r.maker = "M"; }}),
    [](const auto& info) { return std::string(info.param.name); });

// The four known sizes map to 320-240 → 0, 640-480 → 1, 1024-384 → 2 and 1024-768 → 3, or 4 when
// Resolution 3 was read before it. A Resolution line that comes later does not change the size.
// Unknown or cut-short sizes leave imageSize as it was: -1, or an earlier known size.
INSTANTIATE_TEST_SUITE_P(
    ImageSize, CameraBlockTest,
    testing::Values(
        BlockCase{"HighFineWhenResolutionCameFirst",
                  Camera("M", {"Resolution=3", "ImageSize=1024-768"}), JpegReadResult::Read,
                  [](JpegCameraInfo& r) {
                      r.maker = "M";
                      r.resolution = 3;
                      // Resolution 3 was already read when the size line came, so 1024-768 gives 4
                      // instead of 3.
                      r.imageSize = 4;
                  }},
        BlockCase{"FineWhenResolutionCameLater",
                  Camera("M", {"ImageSize=1024-768", "Resolution=3"}), JpegReadResult::Read,
                  [](JpegCameraInfo& r) {
                      r.maker = "M";
                      r.resolution = 3;
                      r.imageSize = 3;
                  }},
        BlockCase{"FineAtResolutionTwo", Camera("M", {"Resolution=2", "ImageSize=1024-768"}),
                  JpegReadResult::Read,
                  [](JpegCameraInfo& r) {
                      r.maker = "M";
                      r.resolution = 2;
                      r.imageSize = 3;
                  }},
        BlockCase{"Size320", Camera("M", {"ImageSize=320-240"}), JpegReadResult::Read,
                  [](JpegCameraInfo& r) {
                      r.maker = "M";
                      // 320-240 gives 0, which differs from the cleared value of -1.
                      r.imageSize = 0;
                  }},
        BlockCase{"Size640WithTrailingText", Camera("M", {"ImageSize=640-480 VGA"}),
                  JpegReadResult::Read,
                  [](JpegCameraInfo& r) {
                      r.maker = "M";
                      // The text after the size is ignored, so "640-480 VGA" still gives 1.
                      r.imageSize = 1;
                  }},
        BlockCase{"Panorama", Camera("M", {"ImageSize=1024-384"}), JpegReadResult::Read,
                  [](JpegCameraInfo& r) {
                      r.maker = "M";
                      r.imageSize = 2;
                  }},
        BlockCase{"UnknownSizeKeepsMinusOne", Camera("M", {"ImageSize=1280-1024"}),
                  JpegReadResult::Read, [](JpegCameraInfo& r) { r.maker = "M"; }},
        BlockCase{"CutShortSizeIsUnknown", Camera("M", {"ImageSize=640-48"}), JpegReadResult::Read,
                  [](JpegCameraInfo& r) { r.maker = "M"; }},
        BlockCase{"UnknownSizeKeepsEarlierSize",
                  Camera("M", {"ImageSize=640-480", "ImageSize=800-600"}), JpegReadResult::Read,
                  [](JpegCameraInfo& r) {
                      r.maker = "M";
                      r.imageSize = 1;
                  }}),
    [](const auto& info) { return std::string(info.param.name); });

// Zoom gives 0 for a value beginning with "x1.0" and 1 otherwise, the later line winning. Numeric
// settings read like atoi but clamp to the int range. Keys are case-sensitive and need an '='.
// Text values keep everything after the first '=' and are cut to their field's room.
INSTANTIATE_TEST_SUITE_P(
    Settings, CameraBlockTest,
    testing::Values(
        BlockCase{"ZoomX10IsNoZoom", Camera("M", {"Zoom=x2.0", "Zoom=x1.0"}), JpegReadResult::Read,
                  [](JpegCameraInfo& r) { r.maker = "M"; }},
        BlockCase{"ZoomBeginningWithX10IsNoZoom", Camera("M", {"Zoom=x3", "Zoom=x1.05"}),
                  JpegReadResult::Read, [](JpegCameraInfo& r) { r.maker = "M"; }},
        BlockCase{"ZoomOtherValues", Camera("M", {"Zoom=X1.0"}), JpegReadResult::Read,
                  [](JpegCameraInfo& r) {
                      r.maker = "M";
                      // An upper-case "X1.0" does not begin with "x1.0", so the zoom is 1. The
                      // rows above end at 0 because their last line begins with "x1.0".
                      r.zoom = 1;
                  }},
        BlockCase{"FlashWithoutDigitsIsZero", Camera("M", {"Flash=1", "Flash=on"}),
                  JpegReadResult::Read, [](JpegCameraInfo& r) { r.maker = "M"; }},
        BlockCase{"DecimalsReadLikeAtoi", Camera("M", {"Flash= \t-12abc", "Macro=+7.5"}),
                  JpegReadResult::Read,
                  [](JpegCameraInfo& r) {
                      r.maker = "M";
                      // Blanks and a tab are skipped, -12 is read and the scan stops at 'a'.
                      // "+7.5" gives 7, stopping at the dot.
                      r.flash = -12;
                      r.macro = 7;
                  }},
        BlockCase{"DecimalsClampInsteadOfOverflowing",
                  Camera("M", {"Flash=99999999999", "Macro=-99999999999", "Resolution=2147483647"}),
                  JpegReadResult::Read,
                  [](JpegCameraInfo& r) {
                      r.maker = "M";
                      // 99999999999 is beyond int and clamps to INT_MAX, and its negative clamps
                      // to INT_MIN. 2147483647 is INT_MAX itself and is kept as is.
                      r.flash = INT_MAX;
                      r.macro = INT_MIN;
                      r.resolution = 2147483647;
                  }},
        BlockCase{"KeysArePrefixes",
                  Camera("M", {"IDx=abc", "Resolutio=5", "Macros=1", "Typed=SR", "Flashy=1"}),
                  JpegReadResult::Read,
                  [](JpegCameraInfo& r) {
                      r.maker = "M";
                      // Longer keys ("IDx", "Macros", "Typed", "Flashy") and the shortened
                      // "Resolutio" still set their fields, so key names are not compared in full.
                      r.cameraId = "abc";
                      r.resolution = 5;
                      r.macro = 1;
                      r.cameraType = "SR";
                      r.flash = 1;
                  }},
        BlockCase{"KeysAreCaseSensitive",
                  Camera("M", {"resolution=5", "FLASH=1", "id=x", "Timedate=0"}),
                  JpegReadResult::Read, [](JpegCameraInfo& r) { r.maker = "M"; }},
        BlockCase{"LaterLineWins",
                  Camera("M", {"Type=AAA", "Resolution=1", "Type=BBB", "Resolution=5"}),
                  JpegReadResult::Read,
                  [](JpegCameraInfo& r) {
                      r.maker = "M";
                      // A repeated key overwrites the earlier value, so the last line decides.
                      r.cameraType = "BBB";
                      r.resolution = 5;
                  }},
        BlockCase{"TextValuesAfterFirstEquals",
                  Camera("M", {"Type=A=B", "Version= v 1 ", "Serial#=", "ID=OLYMPUS CAMERA"}),
                  JpegReadResult::Read,
                  [](JpegCameraInfo& r) {
                      r.maker = "M";
                      // The value starts after the first '=', so "A=B" keeps its second '=' and "
                      // v 1 " keeps its blanks. "Serial#=" with nothing after it leaves the serial
                      // number empty.
                      r.cameraType = "A=B";
                      r.cameraVersion = " v 1 ";
                      r.cameraId = "OLYMPUS CAMERA";
                  }},
        BlockCase{"KeyWithoutEqualsSkipped",
                  Camera("M", {"Flash=1", "Flash 0", "ID=CAM", "ID CAM2", "TimeDate"}),
                  JpegReadResult::Read,
                  [](JpegCameraInfo& r) {
                      // Lines without an '=' are skipped even when they name a key, so "Flash 0"
                      // keeps flash at 1 and a bare "TimeDate" sets no date.
                      r.maker = "M";
                      r.flash = 1;
                      r.cameraId = "CAM";
                  }},
        BlockCase{"OverlongTextsCut",
                  Camera("M", {"Type=ABCDEFG", "Serial#=" + Letters(20), "Version=" + Letters(28),
                               "ID=" + Letters(33)}),
                  JpegReadResult::Read,
                  [](JpegCameraInfo& r) {
                      r.maker = "M";
                      // Room per field: Type keeps 5 characters ("ABCDEFG" → "ABCDE"), Serial# and
                      // Version keep 14, and ID keeps 31.
                      r.cameraType = "ABCDE";
                      r.serialNo = Letters(14);
                      r.cameraVersion = Letters(14);
                      r.cameraId = Letters(31);
                  }}),
    [](const auto& info) { return std::string(info.param.name); });

// Blocks that the file reader meets over more than one chunk of the file.
INSTANTIATE_TEST_SUITE_P(LongBlocks, CameraBlockTest,
                         testing::Values(BlockCase{"ManySkippedLines",
                                                   Camera("M",
                                                          [] {
                                                              // 2000 lines of 14 bytes each, CR LF included, put
                                                              // the Flash line about 28000 bytes into the block.
                                                              std::vector<std::string> lines(
                                                                  2000, "Shutter=8971");
                                                              lines.push_back("Flash=1");
                                                              return lines;
                                                          }()),
                                                   JpegReadResult::Read,
                                                   [](JpegCameraInfo& r) {
                                                       r.maker = "M";
                                                       r.flash = 1;
                                                   }},
                                         BlockCase{
                                             "BlockAfterFourKilobytes",
                                             Jpeg(test::CameraTextBlock("M", {"Flash=1"}), 4064),
                                             JpegReadResult::Read,
                                             [](JpegCameraInfo& r) {
                                                 // A second-segment length of 4064 places the block
                                                 // at 26 + 4064 = 4090.
                                                 r.maker = "M";
                                                 r.flash = 1;
                                             }}),
                         [](const auto& info) { return std::string(info.param.name); });

// Lines of skipped text that make the block exactly size bytes long after its maker line "M".
std::string BlockPrefixOfSize(std::size_t size) {
    // While 32 or more bytes remain, it adds lines of 20 letters plus CR LF, each leaving at least
    // 10. The last line, of room−2 letters plus CR LF, then fills the gap exactly. For size 4080:
    // 3 + 184×22 = 4051, so the last line has 27 letters.
    std::string block = "M\r\n";
    while (block.size() < size) {
        const std::size_t room = size - block.size();
        const std::size_t text = room >= 32 ? 20 : room - 2;  // the last line fills the gap
        block += std::string(text, 's') + "\r\n";
    }
    return block;
}

TEST(CameraBlockChunkTest, SettingLineReadWhereverItCrossesAChunkBoundary) {
    const test::TempFolder folder;
    const std::string path = folder.Join("P0000001.JPG");
    // The 21 start offsets move the "Flash=1" line one byte at a time through the region, so that
    // every split of the line between two reads is tried.
    for (std::size_t start = 4080; start <= 4100; ++start) {
        SCOPED_TRACE("setting line at block offset " + std::to_string(start));
        test::WriteJpegWithCameraText(path,
                                      BlockPrefixOfSize(start) + "Flash=1\r\n[diag info]\r\n");
        JpegCameraInfo info;
        ASSERT_EQ(ReadJpegCameraInfo(path, info), JpegReadResult::Read);
        EXPECT_EQ(info.flash, 1);
    }
}

struct OffsetCase {
    const char* name;
    Bytes file;
    long expected;
    friend void PrintTo(const OffsetCase& c, std::ostream* os) { *os << c.name; }
};

class TextOffsetTest : public testing::TestWithParam<OffsetCase> {};

// The offset is 26 plus bytes 22 and 23 read big-endian. A file too short to hold them gives -2,
// and a path that cannot be opened gives -1.
TEST_P(TextOffsetTest, ComputesThePositionFromBytes22And23) {
    const test::TempFolder folder;
    const std::string path = folder.Join("P0000001.JPG");
    test::WriteFileBytes(path, GetParam().file);
    EXPECT_EQ(GetJpegTextOffset(path), GetParam().expected);
}

// 0x8000 giving 32794 shows that the high byte is read unsigned.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextOffsetTest,
    testing::Values(OffsetCase{"Length16", Jpeg("M\r\n", 0x0010), 42},
                    OffsetCase{"Length256", Jpeg("M\r\n", 0x0100), 282},
                    OffsetCase{"HighByteAbove127", Jpeg("M\r\n", 0x8000), 32794},
                    OffsetCase{"LargestLength", Jpeg("M\r\n", 0xFFFF), 65561},
                    OffsetCase{"OnlyBytes22And23Count",
                               [] {
                                   // Every byte except 22 and 23 is 0xFF, so no marker or other
                                   // byte is checked.
                                   Bytes bytes(24, 0xFF);
                                   bytes[22] = 0x00;
                                   bytes[23] = 0x10;
                                   return bytes;
                               }(),
                               42},
                    OffsetCase{"FileOf23Bytes", FirstBytes(Jpeg("M\r\n"), 23), -2}),
    [](const auto& info) { return std::string(info.param.name); });

// The record comes back cleared even though the open fails, so the clearing is done before the
// file is opened.
TEST(JpegCameraInfoTest, MissingFileCannotBeOpenedAndLeavesClearedRecord) {
    const test::TempFolder folder;
    const std::string path = folder.Join("absent.JPG");
    EXPECT_EQ(GetJpegTextOffset(path), -1);
    JpegCameraInfo info = DirtyRecord();
    EXPECT_EQ(ReadJpegCameraInfo(path, info), JpegReadResult::CannotOpen);
    ExpectSameRecord(info, ClearedDirtyRecord());
}

TEST(JpegCameraInfoTest, FolderCannotBeOpened) {
    const test::TempFolder folder;
    JpegCameraInfo info;
    // A directory counts as unopenable for both the offset and the record read.
    EXPECT_EQ(GetJpegTextOffset(folder.path()), -1);
    EXPECT_EQ(ReadJpegCameraInfo(folder.path(), info), JpegReadResult::CannotOpen);
}

// Real files, read from the samples folder.
struct SampleCase {
    const char* name;
    const char* file;  // under the samples folder
    JpegReadResult expected;
    RecordChange record;
    friend void PrintTo(const SampleCase& c, std::ostream* os) { *os << c.name; }
};

class CameraSampleTest : public testing::TestWithParam<SampleCase> {};

// Every sample row carries a change, so unlike the fixture rows the record is always checked
// against the expected one.
TEST_P(CameraSampleTest, GivesTheResultWorkedOutFromItsBytes) {
    if (!test::SamplesFolderPresent()) {
        GTEST_SKIP() << "the samples folder is absent: " << test::SamplesFolder();
    }
    const std::filesystem::path path = test::SamplesFolder() / GetParam().file;
    ASSERT_TRUE(std::filesystem::is_regular_file(path)) << "sample file missing: " << path;
    // A zone away from UTC, so a breakdown in local time would show up as a different hour.
    const test::ScopedTimeZone zone("EST5EDT");
    JpegCameraInfo fromFile = DirtyRecord();
    EXPECT_EQ(ReadJpegCameraInfo(path.string(), fromFile), GetParam().expected);
    JpegCameraInfo fromMemory = DirtyRecord();
    EXPECT_EQ(ParseJpegCameraInfo(test::ReadFileBytes(path.string()), fromMemory),
              GetParam().expected);
    ExpectSameRecord(fromMemory, fromFile);
    JpegCameraInfo expected = ClearedDirtyRecord();
    GetParam().record(expected);
    ExpectSameRecord(fromFile, expected);
}

// The Olympus block, as the camera wrote it. The maker line's NUL is the one tolerated; the
// ImageSize 1280-1024 is none of the four known sizes, and Zoom=0 does not begin with "x1.0".
// The fuzz damage (header bytes, lines after "[diag info]") lies where the reader never looks.
void OlympusRecord(JpegCameraInfo& r) {
    // The maker line's bytes stand as the reader returns them, with the single NUL shown as a
    // blank.
    r.maker = "OL?MPUS OPTICAL CO.,LTD.  985";
    r.shotTime = Utc(97, 0, 1, 0, 4, 49, 3, 0);  // ExifTool: 1997:01:01 00:04:49
    r.flash = 0;
    r.resolution = 2;
    r.zoom = 1;
    r.cameraType = "DCHT";
    r.cameraVersion = "vf0-3c";
    r.cameraId = "OLYMPUS DIGITAL CAMERA";
}

// The first two rows share one block, with a damaged header and a repaired one, and so share
// OlympusRecord. The other three files hold no block at the computed position.
INSTANTIATE_TEST_SUITE_P(
    Samples, CameraSampleTest,
    testing::Values(
        SampleCase{"OlympusFuzzed",
                   "metadata-extractor-images/21ad703b38e2c350215bb92a849486f3.jpg",
                   JpegReadResult::Read, OlympusRecord},
        SampleCase{"OlympusHeaderRepaired", "derived/21ad703b-header-repaired.jpg",
                   JpegReadResult::Read, OlympusRecord},
        // Position 3611 lies in UTF-16 XMP text: "\0r\0d...": the second NUL ends the read.
        SampleCase{"ExifToolBlockElsewhere", "exiftool-t-images/ExifTool.jpg",
                   JpegReadResult::LayoutDiffers, kNothingButCleared},
        // Position 5474 (and 8739) lies in a quantisation table: a NUL, then a LF at byte 14
        // ends the first line before any CR.
        SampleCase{"SanyoExifOnly", "metadata-extractor-images/Sanyo SR662.jpg",
                   JpegReadResult::LayoutDiffers, kNothingButCleared},
        SampleCase{"OlympusExifOnly", "metadata-extractor-images/Olympus C2040Z.jpg",
                   JpegReadResult::LayoutDiffers, kNothingButCleared}),
    [](const auto& info) { return std::string(info.param.name); });

// ExifTool's Agfa block lies away from the fixed position in its file; moved to that position
// it reads fully, and its TimeDate gives ExifTool's DateTimeOriginal 1998:12:31 15:17:20.
TEST(AgfaSampleTest, BlockReadAtTheFixedPosition) {
    if (!test::SamplesFolderPresent()) {
        GTEST_SKIP() << "the samples folder is absent: " << test::SamplesFolder();
    }
    const std::filesystem::path path = test::SamplesFolder() / "exiftool-t-images/ExifTool.jpg";
    ASSERT_TRUE(std::filesystem::is_regular_file(path)) << "sample file missing: " << path;
    const Bytes sample = test::ReadFileBytes(path.string());
    const std::string maker = "Agfa Gevaert";
    // Finds the block by its maker text, then checks that the four bytes before it are a marker
    // and a segment length.
    const auto found = std::search(sample.begin(), sample.end(), maker.begin(), maker.end());
    ASSERT_NE(found, sample.end());
    const auto start = static_cast<std::size_t>(found - sample.begin());
    ASSERT_GE(start, 4u);
    ASSERT_EQ(sample[start - 4], 0xFF);
    ASSERT_EQ(sample[start - 3], 0xEC) << "the block is the data of an APP12 segment";
    // A segment length counts its own two bytes, so the block is two shorter. Length bytes 0x01
    // 0x00, for example, give 254 bytes of block.
    const std::size_t length = sample[start - 2] * 256u + sample[start - 1] - 2;
    // The block must end inside the file before it is copied out.
    ASSERT_LE(start + length, sample.size());
    const std::string block(sample.begin() + static_cast<std::ptrdiff_t>(start),
                            sample.begin() + static_cast<std::ptrdiff_t>(start + length));

    const test::ScopedTimeZone zone("JST-9");
    const test::TempFolder folder;
    const std::string moved = folder.Join("AGFA.JPG");
    // Writes the block into a fixture at the fixed position, where the reader expects it.
    test::WriteJpegWithCameraText(moved, block);
    JpegCameraInfo info = DirtyRecord();
    ASSERT_EQ(ReadJpegCameraInfo(moved, info), JpegReadResult::Read);
    JpegCameraInfo expected = ClearedDirtyRecord();
    // The maker line keeps its run of blanks and the digits after it as written.
    expected.maker = "Agfa Gevaert     721";
    // Month 11 is December and year 98 is 1998. 31 December of a non-leap year is day 364, and it
    // fell on a Thursday, weekday 4.
    expected.shotTime = Utc(98, 11, 31, 15, 17, 20, 4, 364);
    expected.resolution = 5;  // ImageSize 1280-960 is none of the known sizes
    expected.zoom = 1;
    expected.cameraType = "SR84";
    expected.serialNo = "#00000001";
    expected.cameraVersion = "v84-71";
    expected.cameraId = "AGFA DIGITAL CAMERA";
    ExpectSameRecord(info, expected);
}

}  // namespace
}  // namespace kadoro
