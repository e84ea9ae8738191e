// SPDX-License-Identifier: GPL-3.0-or-later
// Holding requested window rectangles to the screens' available geometry, case by case.
#include "window_rect_clamp.h"

#include <gtest/gtest.h>

#include <climits>

namespace kadoro::lumo {
namespace {

// One screen of 800 × 600.
const QList<QRect> kOneScreen{QRect(0, 0, 800, 600)};
// A screen with a panel across its top.
const QList<QRect> kScreenBelowAPanel{QRect(0, 32, 800, 568)};
// The primary screen with a panel along its bottom, and a second screen to its right.
const QList<QRect> kTwoScreens{QRect(0, 0, 1920, 1040), QRect(1920, 0, 1280, 1024)};
// The primary screen, and a second screen to its left.
const QList<QRect> kScreenToTheLeft{QRect(0, 0, 1920, 1040), QRect(-1280, 0, 1280, 1024)};
// Sizes come out at least 1 × 1 even with no minimum, as ZeroSizes shows. EmptyMinimumCountsAsOne
// shows that a minimum of 0 or below is treated as 1.
const QSize kNoMinimum(1, 1);

// Each case gives a requested rectangle, the screens' available areas and a minimum size, and
// names the rectangle the window must get.
struct ClampCase {
    const char* name;
    // Given as left, top, width and height, each any int. left + width may pass INT_MAX, as in
    // INT_MAX − 100 + 300, and the result must still land on a screen.
    RequestedRect asked;
    // Areas in screen order. Empty rectangles are passed over, and an empty list gives
    // kAreaWithoutScreens.
    QList<QRect> areas;
    // The minimum wins over the screen. In MinimumLargerThanTheScreen, 1000 × 700 is kept and
    // placed at the screen's top-left corner.
    QSize minimum;
    QRect expected;
};

// Printing only the name keeps gtest's output to the case's name.
void PrintTo(const ClampCase& c, std::ostream* out) {
    *out << c.name;
}

class WindowRectClampTest : public testing::TestWithParam<ClampCase> {};

TEST_P(WindowRectClampTest, HoldsTheRectangleToAScreen) {
    const ClampCase& c = GetParam();
    // placed is compared as a QRect, so x, y, width and height must all match.
    const QRect placed = ClampWindowRect(c.asked, c.areas, c.minimum);
    // The failure message spells out the placed rectangle so it can be read next to the expected
    // one.
    EXPECT_EQ(placed, c.expected) << "placed at " << placed.x() << ',' << placed.y() << ' '
                                  << placed.width() << 'x' << placed.height();
}

// A screen is chosen by overlap. In MostlyOnTheSecondScreen, 1800 to 2200 covers 120 of the
// primary and 280 of the second, so the rectangle moves right to 1920. In
// MostlyOnThePrimaryScreen, 1700 to 2100 covers 220 against 180, so it moves left to 1920 − 400 =
// 1520. With no overlap the nearest screen wins: 5000 moves to 3200 − 300 = 2900. In
// BetweenTwoScreensTheFirstWins, both screens lie 1400 away, so the first takes the rectangle to
// 600 − 200 = 400.
INSTANTIATE_TEST_SUITE_P(
    Lumo, WindowRectClampTest,
    testing::Values(
        // Rectangles that fit stay as asked.
        ClampCase{
            "NormalRectangle", {10, 20, 300, 200}, kOneScreen, kNoMinimum, QRect(10, 20, 300, 200)},
        ClampCase{"WholeScreen", {0, 0, 800, 600}, kOneScreen, kNoMinimum, QRect(0, 0, 800, 600)},
        ClampCase{"OnTheSecondScreen",
                  {2000, 100, 400, 300},
                  kTwoScreens,
                  kNoMinimum,
                  QRect(2000, 100, 400, 300)},
        // Extreme values.
        ClampCase{"LargestSizes",
                  {0, 0, INT_MAX, INT_MAX},
                  kOneScreen,
                  kNoMinimum,
                  QRect(0, 0, 800, 600)},
        ClampCase{"LargestValues",
                  {INT_MAX, INT_MAX, INT_MAX, INT_MAX},
                  kOneScreen,
                  kNoMinimum,
                  QRect(0, 0, 800, 600)},
        ClampCase{"SmallestPositions",
                  {INT_MIN, INT_MIN, 300, 200},
                  kOneScreen,
                  kNoMinimum,
                  QRect(0, 0, 300, 200)},
        ClampCase{"SmallestPositionsLargestSizes",
                  {INT_MIN, INT_MIN, INT_MAX, INT_MAX},
                  kOneScreen,
                  kNoMinimum,
                  QRect(0, 0, 800, 600)},
        ClampCase{"SmallestValues",
                  {INT_MIN, INT_MIN, INT_MIN, INT_MIN},
                  kOneScreen,
                  kNoMinimum,
                  QRect(0, 0, 1, 1)},
        ClampCase{"RightAndBottomBeyondTheIntRange",
                  {INT_MAX - 100, INT_MAX - 100, 300, 200},
                  kOneScreen,
                  kNoMinimum,
                  QRect(500, 400, 300, 200)},
        ClampCase{"RightBeyondTheIntRangeAtALargeSize",
                  {INT_MAX - 10, 5, 1000, 200},
                  kOneScreen,
                  kNoMinimum,
                  QRect(0, 5, 800, 200)},
        // Sizes of zero and below.
        ClampCase{"ZeroSizes", {10, 20, 0, 0}, kOneScreen, kNoMinimum, QRect(10, 20, 1, 1)},
        ClampCase{
            "NegativeSizes", {10, 20, -300, -200}, kOneScreen, kNoMinimum, QRect(10, 20, 1, 1)},
        ClampCase{"ZeroSizesHeldToTheMinimum",
                  {10, 20, 0, 0},
                  kOneScreen,
                  QSize(120, 90),
                  QRect(10, 20, 120, 90)},
        ClampCase{"EmptyMinimumCountsAsOne",
                  {10, 20, -5, 0},
                  kOneScreen,
                  QSize(0, -3),
                  QRect(10, 20, 1, 1)},
        ClampCase{"MinimumLargerThanTheScreen",
                  {10, 20, 300, 200},
                  kOneScreen,
                  QSize(1000, 700),
                  QRect(0, 0, 1000, 700)},
        // Rectangles partly or wholly off the screens are moved the least onto one.
        ClampCase{"OverTheRightAndBottomEdges",
                  {700, 500, 300, 200},
                  kOneScreen,
                  kNoMinimum,
                  QRect(500, 400, 300, 200)},
        ClampCase{"OffTheScreenBelowRight",
                  {5000, 7000, 300, 200},
                  kOneScreen,
                  kNoMinimum,
                  QRect(500, 400, 300, 200)},
        ClampCase{"OffTheScreenAboveLeft",
                  {-5000, -7000, 300, 200},
                  kOneScreen,
                  kNoMinimum,
                  QRect(0, 0, 300, 200)},
        ClampCase{"UnderThePanel",
                  {0, 0, 500, 300},
                  kScreenBelowAPanel,
                  kNoMinimum,
                  QRect(0, 32, 500, 300)},
        ClampCase{"TallerThanBelowThePanel",
                  {0, 0, 500, 600},
                  kScreenBelowAPanel,
                  kNoMinimum,
                  QRect(0, 32, 500, 568)},
        // Several screens: the one holding most of the rectangle, else the nearest.
        ClampCase{"MostlyOnTheSecondScreen",
                  {1800, 100, 400, 300},
                  kTwoScreens,
                  kNoMinimum,
                  QRect(1920, 100, 400, 300)},
        ClampCase{"MostlyOnThePrimaryScreen",
                  {1700, 100, 400, 300},
                  kTwoScreens,
                  kNoMinimum,
                  QRect(1520, 100, 400, 300)},
        ClampCase{"LargestSizesFillTheScreenHoldingMost",
                  {0, 0, INT_MAX, INT_MAX},
                  kTwoScreens,
                  kNoMinimum,
                  QRect(0, 0, 1920, 1040)},
        ClampCase{"OffBothNearestTheSecond",
                  {5000, 100, 300, 200},
                  kTwoScreens,
                  kNoMinimum,
                  QRect(2900, 100, 300, 200)},
        ClampCase{"SmallestPositionsReachTheScreenToTheLeft",
                  {INT_MIN, 0, 300, 200},
                  kScreenToTheLeft,
                  kNoMinimum,
                  QRect(-1280, 0, 300, 200)},
        ClampCase{"BetweenTwoScreensTheFirstWins",
                  {100, 2000, 300, 200},
                  QList<QRect>{QRect(0, 0, 800, 600), QRect(0, 3600, 800, 600)},
                  kNoMinimum,
                  QRect(100, 400, 300, 200)},
        // Without a usable screen area.
        ClampCase{"EmptyAreasArePassedOver",
                  {10, 20, 5000, 5000},
                  QList<QRect>{QRect(), QRect(0, 0, 800, 600)},
                  kNoMinimum,
                  QRect(0, 0, 800, 600)},
        ClampCase{"NoScreens",
                  {INT_MAX, INT_MIN, INT_MAX, INT_MAX},
                  QList<QRect>{},
                  kNoMinimum,
                  kAreaWithoutScreens}),
    [](const testing::TestParamInfo<ClampCase>& info) { return info.param.name; });

}  // namespace
}  // namespace kadoro::lumo
