// SPDX-License-Identifier: GPL-3.0-or-later
// Names, paths and log lines shown as UTF-8: UTF-8 kept, Shift-JIS decoded, other bytes as U+FFFD.
#include "common/display_text.h"

#include <gtest/gtest.h>

#include <string>

namespace kadoro {
namespace {

// 撮影 (shooting) and 写真 (photograph) in code page 932.
const std::string kShootingCp932 = "\x8E\x42\x89\x65";
// Used as a folder name in the Paths cases and as the last part of a log line's path, so each
// helper is seen decoding code page 932 both before and after UTF-8 text in one string.
const std::string kPhotographCp932 = "\x8E\xCA\x90\x5E";

// One row of the table: the helper under test held as a plain function pointer, so that the name,
// path and log-line helpers share one test body, plus the raw bytes given to it and the UTF-8 it
// must return. PrintTo makes gtest show the case's name instead of dumping the struct.
struct DisplayCase {
    const char* name;
    std::string (*show)(std::string_view);
    std::string bytes;
    std::string expected;
    friend void PrintTo(const DisplayCase& c, std::ostream* os) { *os << c.name; }
};

class DisplayTextTest : public testing::TestWithParam<DisplayCase> {};

// Each instantiation below runs only this comparison, and the name generator puts each row's name
// into the test name.
TEST_P(DisplayTextTest, ShowsTheBytesAsUtf8) {
    EXPECT_EQ(GetParam().show(GetParam().bytes), GetParam().expected);
}

// A name that is already UTF-8 stays and one that decodes as code page 932 is converted. Bytes
// that fit neither become U+FFFD, one for each such byte in these rows, while the ASCII around
// them stays.
INSTANTIATE_TEST_SUITE_P(
    Names, DisplayTextTest,
    testing::Values(
        DisplayCase{"AsciiName", NameForDisplay, "P0000001.JPG", "P0000001.JPG"},
        DisplayCase{"Utf8Name", NameForDisplay, "撮影.JPG", "撮影.JPG"},
        DisplayCase{"Cp932Name", NameForDisplay, kShootingCp932 + ".JPG", "撮影.JPG"},
        DisplayCase{"Cp932HalfWidthName", NameForDisplay, "\xB6\xD2\xD7_01.JPG", "ｶﾒﾗ_01.JPG"},
        // Latin-1 "café": a lead byte with nothing after it, so not code page 932 either.
        DisplayCase{"NeitherUtf8NorCp932", NameForDisplay, "caf\xE9", "caf\uFFFD"},
        DisplayCase{"ByteThatIsNoCharacterAnywhere", NameForDisplay, "A\xFF.JPG", "A\uFFFD.JPG"}),
    [](const auto& info) { return std::string(info.param.name); });

// Paths are judged part by part, so a folder and a file name in different encodings within one
// path both come out as UTF-8. The root alone passes through unchanged.
INSTANTIATE_TEST_SUITE_P(
    Paths, DisplayTextTest,
    testing::Values(
        DisplayCase{"Root", PathForDisplay, "/", "/"},
        DisplayCase{"Utf8Path", PathForDisplay, "/media/写真/撮影.JPG", "/media/写真/撮影.JPG"},
        DisplayCase{"Cp932NameInUtf8Folder", PathForDisplay,
                    "/media/写真/" + kShootingCp932 + ".JPG", "/media/写真/撮影.JPG"},
        DisplayCase{"Utf8NameInCp932Folder", PathForDisplay,
                    "/media/" + kPhotographCp932 + "/撮影.JPG", "/media/写真/撮影.JPG"}),
    [](const auto& info) { return std::string(info.param.name); });

// Log lines mix fixed UTF-8 words with names in any encoding. The code page 932 stretches inside
// them are converted, the UTF-8 text around them is kept, and a stretch that decodes as neither
// gets U+FFFD without disturbing the rest of the line.
INSTANTIATE_TEST_SUITE_P(
    LogLines, DisplayTextTest,
    testing::Values(DisplayCase{"Utf8LineStays", LogLineForDisplay, "新名[1997-11-23 1405 012.j6i]",
                                "新名[1997-11-23 1405 012.j6i]"},
                    DisplayCase{"Cp932NameInUtf8Line", LogLineForDisplay,
                                "旧名[" + kShootingCp932 + ".JPG] →", "旧名[撮影.JPG] →"},
                    DisplayCase{"ReportTitle", LogLineForDisplay,
                                "[" + kShootingCp932 + ".JPG]の情報", "[撮影.JPG]の情報"},
                    DisplayCase{
                        "Cp932AndUtf8PartsOfAPath", LogLineForDisplay,
                        "削除 [/media/写真/" + kShootingCp932 + "/" + kPhotographCp932 + ".JPG]",
                        "削除 [/media/写真/撮影/写真.JPG]"},
                    DisplayCase{"UndecodableStretch", LogLineForDisplay, "旧名[caf\xE9.JPG]",
                                "旧名[caf\uFFFD.JPG]"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kadoro
