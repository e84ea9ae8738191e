// SPDX-License-Identifier: GPL-3.0-or-later
// What lumo shows: pictures and .J6I files fitted or zoomed, turned, and for files it cannot show,
// what is wrong with them.
#include <ctime>
#include <functional>
#include <optional>

#include "lumo/lumo_test.h"
#include "readers/j6i_export_format.h"
#include "readers/j6i_picture.h"
#include "support/j6i_fixture.h"
#include "support/picture_fixture.h"
#include "support/rel_fixture.h"

namespace kadoro::test {
namespace {

// Fitted pictures are decoded for this window, lumo's size at start.
constexpr int kStartWidth = 640;
constexpr int kStartHeight = 480;
// The pixel budget that ALargePictureZoomedStaysWithinThePixelBudget holds lumo's shown size to:
// 16 × 1024 × 1024 = 16,777,216 pixels.
constexpr long long kMaxShownPixels = 16 * 1024 * 1024;

// Each test starts with lumo running and linked. The helpers read lumo's "shown" records, whose
// text up to the first space is the size and whose rest is the path.
class DisplayTest : public LumoTest {
protected:
    void SetUp() override {
        // A fatal assertion in SetUp stops the test before its body, so no test talks to a lumo
        // that did not start or link.
        ASSERT_TRUE(channel_.StartViewer(ViewerShow::Normal));
        ASSERT_TRUE(channel_.OpenLink());
    }

    // Sends the macro and returns the size lumo then shows the picture at ("WxH", or "none"),
    // once the shown records reach count.
    QByteArray ShownAfter(const QByteArray& macro, std::size_t shownCount) {
        channel_.Execute(macro.toStdString());
        // shownCount counts from the test's start, so the caller passes the total expected after
        // this macro. After one Open that total is 2. A timeout returns readable text that makes
        // the caller's EXPECT_EQ fail.
        if (!WaitForTagged("shown", shownCount)) return "no shown record";
        const QByteArray last = sandbox_.Tagged("shown").back();
        return last.left(last.indexOf(' '));
    }

    // Opens path and returns the size it is shown at, once lumo has painted it.
    QByteArray Open(const std::string& path) {
        const QByteArray pathBytes = QByteArray::fromStdString(path);
        // Counts only the "painted" records that equal this exact path, so other files' paints are
        // not counted.
        const auto paintedCount = [&] {
            const std::vector<QByteArray> painted = sandbox_.Tagged("painted");
            return std::count(painted.begin(), painted.end(), pathBytes);
        };
        // Counting before the macro is sent means a path opened a second time needs a new paint.
        // An earlier paint of the same file cannot satisfy the wait.
        const auto before = paintedCount();
        channel_.Execute(FileOpenMacro(path).toStdString());
        // The "shown" record is read only after the paint. Even a file that cannot be shown gets a
        // paint here, which is how the "none" answers arrive.
        if (!ProcessEventsUntil([&] { return paintedCount() > before; })) return "not painted";
        const QByteArray last = sandbox_.Tagged("shown").back();
        // The path is everything after the first space, and the size holds none. So paths with
        // spaces, newlines or non-UTF-8 bytes must come back byte for byte.
        EXPECT_EQ(last.mid(last.indexOf(' ') + 1), pathBytes);
        return last.left(last.indexOf(' '));
    }
};

// bytes is a function, so each case builds its file content only when it runs. shown is the
// expected "WxH" or "none".
struct FileCase {
    const char* name;
    const char* fileName;
    std::function<Bytes()> bytes;
    const char* shown;
};

// Printing only the name keeps gtest's parameter output readable, since the struct holds a
// std::function.
void PrintTo(const FileCase& c, std::ostream* out) {
    *out << c.name;
}

class FileDisplayTest : public DisplayTest, public testing::WithParamInterface<FileCase> {};

TEST_P(FileDisplayTest, ShowsTheFileFittedToTheWindow) {
    const std::string path = WriteFile(GetParam().fileName, GetParam().bytes());
    EXPECT_EQ(Open(path), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Lumo, FileDisplayTest,
    testing::Values(
        FileCase{"Jpeg", "P0000001.JPG", [] { return EncodedJpeg(320, 200); }, "320x200"},
        FileCase{"LargeJpegShrunk", "big.jpg", [] { return EncodedJpeg(2000, 1000); }, "640x320"},
        FileCase{"J6i", "P0000001.J6I", [] { return J6iWithJpeg(64, 48); }, "64x48"},
        FileCase{"J6iWithBytesBeforeItsJpeg", "P0000002.J6I",
                 [] { return J6iWithJpeg(64, 48, 100); }, "64x48"},
        FileCase{"J6iWithoutAPicture", "P0000003.J6I", [] { return MakeJ6iBytes(); }, "none"},
        FileCase{"TextFile", "notes.txt",
                 [] {
                     return Bytes{'n', 'o', 't', 'e', '\n'};
                 },
                 "none"},
        FileCase{"EmptyFile", "empty.jpg", [] { return Bytes{}; }, "none"},
        FileCase{"PathWithNewlineAndNonUtf8", "new\nline \xFF\xFE.jpg",
                 [] { return EncodedJpeg(320, 200); }, "320x200"}),
    [](const testing::TestParamInfo<FileCase>& info) { return info.param.name; });

// A missing file still gets a paint, so Open answers "none" and not "not painted".
TEST_F(DisplayTest, AMissingFileIsNotShown) {
    EXPECT_EQ(Open(files_.Join("gone.jpg")), "none");
}

struct UnshownCase {
    const char* name;
    const char* fileName;
    // Without bytes, the test joins the name to the picture folder without writing a file.
    std::optional<Bytes> bytes;  // none: no such file
    const char* text;            // shown in place of a picture
};

void PrintTo(const UnshownCase& c, std::ostream* out) {
    *out << c.name;
}

class UnshownFileTest : public DisplayTest, public testing::WithParamInterface<UnshownCase> {};

TEST_P(UnshownFileTest, SaysWhatIsWrongWithTheFileInTheSystemsOwnWords) {
    const UnshownCase& c = GetParam();
    const std::string path = c.bytes ? WriteFile(c.fileName, *c.bytes) : files_.Join(c.fileName);
    ASSERT_EQ(Open(path), "none");
    // Exactly one "text" record is expected, holding the message with the file name in brackets,
    // and no other message.
    EXPECT_EQ(sandbox_.Tagged("text"), std::vector<QByteArray>{c.text});
}

INSTANTIATE_TEST_SUITE_P(
    Lumo, UnshownFileTest,
    testing::Values(
        UnshownCase{"RelIndex", "P0000001.REL",
                    MakeRelBytes({.records = {SingleImage("P0000001"), SingleImage("P0000002")}}),
                    "フォーマットが違います! [P0000001.REL]"},
        UnshownCase{"TextFile", "notes.txt", Bytes{'n', 'o', 't', 'e', '\n'},
                    "フォーマットが違います! [notes.txt]"},
        UnshownCase{"J6iWithABrokenPicture", "P0000003.J6I", MakeJ6iBytes(),
                    "JPEG画像が見つかりません! [P0000003.J6I]"},
        UnshownCase{"J6iHeaderAlone", "P0000004.J6I", MakeJ6iBytes({.totalSize = 144}),
                    "JPEG画像が見つかりません! [P0000004.J6I]"},
        UnshownCase{"MissingFile", "gone.jpg", std::nullopt, "ファィルオープンエラー[gone.jpg]"},
        // カメラ.REL in code page 932, as an old card names it.
        UnshownCase{"ShiftJisName", "\x83\x4A\x83\x81\x83\x89.REL",
                    MakeRelBytes({.records = {SingleImage("P0000001")}}),
                    "フォーマットが違います! [カメラ.REL]"}),
    [](const testing::TestParamInfo<UnshownCase>& info) { return info.param.name; });

struct ZoomCase {
    const char* name;
    QByteArray macro;
    const char* shown;
};

void PrintTo(const ZoomCase& c, std::ostream* out) {
    *out << c.name;
}

class ZoomTest : public DisplayTest, public testing::WithParamInterface<ZoomCase> {};

TEST_P(ZoomTest, ScalesThisAndLaterPictures) {
    const std::string first = WriteFile("first.jpg", EncodedJpeg(200, 150));
    const std::string second = WriteFile("second.jpg", EncodedJpeg(200, 150));
    ASSERT_EQ(Open(first), "200x150");
    EXPECT_EQ(ShownAfter(GetParam().macro, 2), GetParam().shown);
    EXPECT_EQ(Open(second), GetParam().shown);
}

// Rates are held to 1 to 1600 percent.
INSTANTIATE_TEST_SUITE_P(
    Lumo, ZoomTest,
    testing::Values(ZoomCase{"Half", "ZoomRate(50)", "100x75"},
                    ZoomCase{"Double", "ZoomRate(200)", "400x300"},
                    ZoomCase{"ZeroIsTheSmallest", "ZoomRate(0)", "2x1"},
                    ZoomCase{"NegativeIsTheSmallest", "ZoomRate(-30)", "2x1"},
                    ZoomCase{"BelowIntIsTheSmallest", "ZoomRate(-99999999999999999999)", "2x1"},
                    ZoomCase{"AbsurdIsTheLargest", "ZoomRate(99999999999999999999)", "3200x2400"},
                    ZoomCase{"ActualSize", "ZoomRate( 100 )", "200x150"}),
    [](const testing::TestParamInfo<ZoomCase>& info) { return info.param.name; });

// At 1000 %, 3000 × 2000 would be 30000 × 20000 pixels. The largest 3:2 size within the budget is
// about 5016 × 3344.
TEST_F(DisplayTest, ALargePictureZoomedStaysWithinThePixelBudget) {
    const std::string path = WriteFile("large.jpg", EncodedJpeg(3000, 2000));
    // The rate is set before any picture is open and still applies to the one opened next.
    channel_.Execute("ZoomRate(1000)");
    const QByteArray shown = Open(path);
    const int x = shown.indexOf('x');
    // A "none" or "not painted" answer has no 'x', so the test stops before parsing numbers from
    // it.
    ASSERT_GT(x, 0) << shown.toStdString();
    const long long width = shown.left(x).toLongLong();
    const long long height = shown.mid(x + 1).toLongLong();
    EXPECT_LE(width * height, kMaxShownPixels);
    // The lower bound checks that the picture is shrunk only as far as the budget needs.
    EXPECT_GT(width * height, kMaxShownPixels * 9 / 10);
    EXPECT_NEAR(static_cast<double>(width) / height, 1.5, 0.01);
}

TEST_F(DisplayTest, MalformedMacrosAreIgnored) {
    const std::string path = WriteFile("a.jpg", EncodedJpeg(400, 300));
    for (const QByteArray macro : {"ZoomRate(fifty)", "ZoomRate()", "Rotate(X)", "Rotate(L",
                                   "SetWindowPos(1,2,3)", "Quit()", "", "FileOpen"}) {
        channel_.Execute(macro.toStdString());
    }
    channel_.Execute("ZoomRate(100)");
    EXPECT_EQ(Open(path), "400x300");
    // The eight malformed macros, ZoomRate(100) and the FileOpen make 10, so every macro reached
    // lumo, even the ignored ones.
    EXPECT_EQ(sandbox_.Macros().size(), 10u);
    // Quit() among the malformed macros leaves lumo running, so its window is still found.
    EXPECT_TRUE(channel_.FindWindow());
}

TEST_F(DisplayTest, RotationTurnsThePictureUntilTheNextFile) {
    const std::string path = WriteFile("turn.jpg", EncodedJpeg(400, 300));
    channel_.Execute("ZoomRate(100)");
    ASSERT_EQ(Open(path), "400x300");
    // The shown count climbs by one per turn: the Open made 1. Two right turns bring the picture
    // back to 400 × 300, and a left turn stands it up again.
    EXPECT_EQ(ShownAfter("Rotate(R)", 2), "300x400");
    EXPECT_EQ(ShownAfter("Rotate(R)", 3), "400x300");
    EXPECT_EQ(ShownAfter("Rotate(L)", 4), "300x400");
    // Opening the file again drops the earlier turns.
    EXPECT_EQ(Open(path), "400x300");
}

// These are EXIF orientation values: 1 is upright, 3 is turned half round, and 6 and 8 are quarter
// turns. So only 6 and 8 stand the 400 × 300 picture up.
struct OrientationCase {
    int orientation;
    const char* shown;        // at 100 %
    const char* turnedRight;  // then after Rotate(R)
};

void PrintTo(const OrientationCase& c, std::ostream* out) {
    *out << "orientation " << c.orientation;
}

class OrientationTest : public DisplayTest, public testing::WithParamInterface<OrientationCase> {};

TEST_P(OrientationTest, APictureStandsAsItsExifSaysAndTurnsFromThere) {
    const std::string path =
        WriteFile("upright.jpg", EncodedJpegWithOrientation(400, 300, GetParam().orientation));
    channel_.Execute("ZoomRate(100)");
    ASSERT_EQ(Open(path), GetParam().shown);
    EXPECT_EQ(ShownAfter("Rotate(R)", 2), GetParam().turnedRight);
}

INSTANTIATE_TEST_SUITE_P(Lumo, OrientationTest,
                         testing::Values(OrientationCase{1, "400x300", "300x400"},
                                         OrientationCase{3, "400x300", "300x400"},
                                         OrientationCase{6, "300x400", "400x300"},
                                         OrientationCase{8, "300x400", "400x300"}),
                         [](const testing::TestParamInfo<OrientationCase>& info) {
                             // Parameter names may hold only letters, digits and underscores,
                             // hence "Orientation6" and not the bare number.
                             return "Orientation" + std::to_string(info.param.orientation);
                         });

TEST_F(DisplayTest, AnUprightPictureIsFittedStandingUp) {
    // Stored 2000 × 1000 on its side: standing, its 2000-high side fits the window's height.
    const std::string path = WriteFile("tall.jpg", EncodedJpegWithOrientation(2000, 1000, 6));
    // Standing up, the picture is 1000 × 2000. min(640/1000, 480/2000) = 0.24 gives 240 × 480.
    EXPECT_EQ(Open(path),
              QByteArray::number(kStartHeight / 2) + "x" + QByteArray::number(kStartHeight));
}

TEST_F(DisplayTest, AJpegExportedFromAJ6iShowsAsTheJ6iDid) {
    const Bytes j6i = J6iWithJpeg(2000, 1000, 9);
    const auto picture = FindJ6iPicture(j6i);
    ASSERT_TRUE(picture);
    std::tm shot{};
    shot.tm_year = 97;
    // A zero-filled std::tm has day 0, outside tm_mday's range of 1 to 31.
    shot.tm_mday = 1;
    const auto exported = BuildJ6iExport(j6i, *picture, "P0000001.J6I", shot);
    ASSERT_TRUE(exported);
    const QByteArray shownJ6i = Open(WriteFile("P0000001.J6I", j6i));
    // The J6I's 2000 × 1000 picture fits the window as 640 × 320.
    EXPECT_EQ(shownJ6i,
              QByteArray::number(kStartWidth) + "x" + QByteArray::number(kStartWidth / 2));
    // The exported JPEG must come out at the same shown size as its J6I.
    EXPECT_EQ(Open(WriteFile("exported.jpg", *exported)), shownJ6i);
}

TEST_F(DisplayTest, AFittedPictureFollowsTheWindowAndItsTurn) {
    const std::string path = WriteFile("wide.jpg", EncodedJpeg(2000, 1000));
    // 2000 × 1000 fitted is 640 × 320, and after Rotate(L) 1000 × 2000 fits as 240 × 480.
    ASSERT_EQ(Open(path),
              QByteArray::number(kStartWidth) + "x" + QByteArray::number(kStartWidth / 2));
    // Turned, the 1000-wide side is fitted to the window's 480 height.
    EXPECT_EQ(ShownAfter("Rotate(L)", 2),
              QByteArray::number(kStartHeight / 2) + "x" + QByteArray::number(kStartHeight));
    // The outer frame becomes 500 x 300; the picture fits the part inside the frame's border.
    const QByteArray shown = ShownAfter("SetWindowPos(0,0,0,500,300,0)", 3);
    const int width = shown.left(shown.indexOf('x')).toInt();
    const int height = shown.mid(shown.indexOf('x') + 1).toInt();
    EXPECT_LE(height, 300) << shown.toStdString();
    // The frame's border takes a platform-dependent share of the 300, so the height is allowed
    // between 280 and 300.
    EXPECT_GE(height, 280) << shown.toStdString();
    // The upright picture is half as wide as it is high.
    EXPECT_EQ(width, height / 2);
}

}  // namespace
}  // namespace kadoro::test
