// SPDX-License-Identifier: GPL-3.0-or-later
// The real lumo asked to place its window at extreme rectangles: it keeps answering and keeps its
// window on the screen.
#include <QGuiApplication>
#include <QScreen>

#include <climits>

#include "lumo/lumo_test.h"

namespace kadoro::test {
namespace {

struct ExtremeRectCase {
    const char* name;
    int left;
    int top;
    int width;
    int height;
};

void PrintTo(const ExtremeRectCase& c, std::ostream* out) {
    *out << c.name;
}

QByteArray SetWindowPosMacro(const ExtremeRectCase& c) {
    return "SetWindowPos(0," + QByteArray::number(c.left) + ',' + QByteArray::number(c.top) + ',' +
           QByteArray::number(c.width) + ',' + QByteArray::number(c.height) + ",0)";
}

// Whether the rectangle is not empty and lies wholly within the available geometry of one of
// the screens (lumo runs on the same platform and screens as this test).
testing::AssertionResult LiesOnAScreen(const WindowRect& rect) {
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect area = screen->availableGeometry();
        if (rect.left < rect.right && rect.top < rect.bottom && rect.left >= area.left() &&
            rect.top >= area.top() && rect.right <= area.left() + area.width() &&
            rect.bottom <= area.top() + area.height()) {
            return testing::AssertionSuccess();
        }
    }
    return testing::AssertionFailure()
           << "window at " << rect.left << ',' << rect.top << " to " << rect.right << ','
           << rect.bottom << " lies on no screen's available geometry";
}

class WindowPlacementTest : public LumoTest, public testing::WithParamInterface<ExtremeRectCase> {
protected:
    void SetUp() override {
        ASSERT_FALSE(QGuiApplication::screens().isEmpty()) << "the platform offers no screen";
        ASSERT_TRUE(channel_.StartViewer(ViewerShow::Normal));
        ASSERT_TRUE(channel_.OpenLink());
        window_ = WaitForWindow();
        ASSERT_TRUE(window_);
    }

    std::optional<ViewerWindow> window_;
};

TEST_P(WindowPlacementTest, TheMacroKeepsTheWindowOnTheScreenAndLumoAnswering) {
    channel_.Execute(SetWindowPosMacro(GetParam()).toStdString());
    ASSERT_TRUE(WaitForTagged("macro", 1));
    // lumo handles one request at a time: the rectangle comes back only once the macro is done.
    const std::optional<WindowRect> rect = channel_.GetWindowRect(*window_);
    ASSERT_TRUE(rect) << "lumo did not answer within the channel's reply timeout";
    EXPECT_TRUE(LiesOnAScreen(*rect));
}

TEST_P(WindowPlacementTest, TheSetRectFrameKeepsTheWindowOnTheScreenAndLumoAnswering) {
    const ExtremeRectCase& c = GetParam();
    channel_.MoveWindow(*window_, c.left, c.top, c.width, c.height);
    const std::optional<WindowRect> rect = channel_.GetWindowRect(*window_);
    ASSERT_TRUE(rect) << "lumo did not answer within the channel's reply timeout";
    EXPECT_TRUE(LiesOnAScreen(*rect));
}

INSTANTIATE_TEST_SUITE_P(
    Lumo, WindowPlacementTest,
    testing::Values(ExtremeRectCase{"LargestSizes", 0, 0, INT_MAX, INT_MAX},
                    ExtremeRectCase{"SmallestPositions", INT_MIN, INT_MIN, INT_MAX, INT_MAX},
                    ExtremeRectCase{"RightEdgeBeyondTheIntRange", INT_MAX - 10, INT_MAX - 10, 1000,
                                    1000},
                    ExtremeRectCase{"SmallestSizes", INT_MIN, INT_MIN, INT_MIN, INT_MIN},
                    ExtremeRectCase{"FarOffTheScreen", 1'000'000, -1'000'000, 300, 200}),
    [](const testing::TestParamInfo<ExtremeRectCase>& info) { return info.param.name; });

}  // namespace
}  // namespace kadoro::test
