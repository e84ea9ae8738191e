// SPDX-License-Identifier: GPL-3.0-or-later
// Browse mode against the real lumo: entering and leaving it, the toolbar's steps and zoom, and
// the slide show.
#include "viewer/browse_mode.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QTest>

#include <algorithm>

#include "forms/form2.h"
#include "gui/viewer_window_test.h"

namespace kadoro {
namespace {

using Macros = std::vector<QByteArray>;

class BrowseModeTest : public ViewerWindowTest {
protected:
    TForm2& toolbar() { return window_->browseMode().toolbar(); }
    SlideShow& slideShow() { return window_->browseMode().slideShow(); }
    int LumoTop() {
        const std::optional<ViewerWindow> lumo = probe_.FindWindow();
        if (!lumo) return -1;
        return probe_.GetWindowRect(*lumo).value_or(WindowRect{-1, -1, -1, -1}).top;
    }
};

TEST_F(BrowseModeTest, TheToolbarTakesThePlaceOfTheMainWindowUntilItCloses) {
    OpenWindowOn({"A.JPG", "B.JPG", "C.JPG"});
    form().show();
    Link();
    form().sourceFileList()->setCurrentRow(0);
    form().nextButton()->click();
    form().zoomInButton()->click();  // 110 %
    toolbar().slideIntervalBox()->setCurrentIndex(6);
    slideShow().SetIntervalSeconds(7);

    form().browseModeButton()->click();
    EXPECT_TRUE(toolbar().isVisible());
    EXPECT_TRUE(toolbar().isEnabled());
    EXPECT_FALSE(form().isVisible());
    EXPECT_TRUE(state().browsing());
    EXPECT_FALSE(form().viewerWatchTimer()->isActive());
    EXPECT_EQ(slideShow().intervalSeconds(), 3);
    EXPECT_EQ(toolbar().slideIntervalBox()->currentText().toStdString(), "3秒間閣");
    EXPECT_EQ(toolbar().positionLabel()->text().toStdString(), "1/3");
    EXPECT_EQ(toolbar().zoomBox()->currentText().toStdString(), "110%");
    // Lumo's window starts just below the toolbar's outer frame. Under a window manager the frame
    // comes a moment after the toolbar shows, and lumo moves down to it.
    if (QGuiApplication::platformName() != QStringLiteral("offscreen")) {
        ASSERT_TRUE(ProcessEventsUntil(
            [&] { return toolbar().frameGeometry().height() > toolbar().height(); }));
    }
    EXPECT_TRUE(
        ProcessEventsUntil([&] { return LumoTop() == toolbar().frameGeometry().height(); }));

    // The toolbar steps and zooms through the main window, and both windows show the result.
    toolbar().nextButton()->click();
    EXPECT_EQ(toolbar().positionLabel()->text().toStdString(), "2/3");
    EXPECT_EQ(form().positionLabel()->text().toStdString(), "2/3");
    toolbar().zoomBox()->setCurrentIndex(19);
    emit toolbar().zoomBox()->activated(19);
    EXPECT_EQ(toolbar().zoomBox()->currentText().toStdString(), "200%");
    EXPECT_EQ(form().zoomBox()->currentText().toStdString(), "200%");
    EXPECT_EQ(state().zoomPercent(), 200);

    toolbar().closeButton()->click();
    EXPECT_FALSE(toolbar().isVisible());
    EXPECT_TRUE(form().isVisible());
    EXPECT_FALSE(state().browsing());
    EXPECT_TRUE(form().viewerWatchTimer()->isActive());
    EXPECT_TRUE(ProcessEventsUntil([&] { return LumoTop() == 0; }));

    // Back in the main window, the hidden toolbar still follows the one viewer state.
    form().zoomInButton()->click();
    EXPECT_EQ(form().zoomBox()->currentText().toStdString(), "210%");
    EXPECT_EQ(toolbar().zoomBox()->currentText().toStdString(), "210%");

    EXPECT_EQ(MacrosUpToMarker(1), (Macros{OpenMacro("A.JPG"), "ZoomRate(110)", OpenMacro("B.JPG"),
                                           "ZoomRate(200)", "ZoomRate(210)"}));
}

struct ViewerSizeCase {
    const char* name;
    int spaceBelow;  // between lumo's bottom and the desktop's, before browse mode
};

void PrintTo(const ViewerSizeCase& c, std::ostream* out) {
    *out << c.name;
}

class BrowseModeViewerSizeTest : public BrowseModeTest,
                                 public testing::WithParamInterface<ViewerSizeCase> {};

TEST_P(BrowseModeViewerSizeTest, LumoMovesBelowTheToolbarAndComesBackToItsSize) {
    OpenWindowOn({"A.JPG"});
    form().show();
    Link();
    // The window watch would cut a tall lumo short; it stays out of this test's way.
    form().viewerWatchTimer()->setInterval(3'600'000);
    const std::optional<ViewerWindow> lumo = probe_.FindWindow();
    ASSERT_TRUE(lumo);
    const auto rectOfLumo = [&] { return probe_.GetWindowRect(*lumo).value_or(WindowRect{}); };
    const int height = probe_.DesktopRect().bottom - GetParam().spaceBelow;
    probe_.MoveWindow(*lumo, 0, 0, 500, height);
    ASSERT_TRUE(ProcessEventsUntil([&] { return rectOfLumo().bottom == height; }));
    const WindowRect before = rectOfLumo();

    form().browseModeButton()->click();
    if (QGuiApplication::platformName() != QStringLiteral("offscreen")) {
        ASSERT_TRUE(ProcessEventsUntil(
            [&] { return toolbar().frameGeometry().height() > toolbar().height(); }));
    }
    const int below = toolbar().frameGeometry().height();
    ASSERT_TRUE(ProcessEventsUntil([&] { return rectOfLumo().top == below; }));
    ASSERT_TRUE(WaitForViewerRequests());
    const WindowRect browsing = rectOfLumo();
    EXPECT_EQ(browsing.left, 0);
    EXPECT_EQ(browsing.right, before.right);
    // Its height as before, as far as the desktop reaches.
    EXPECT_EQ(browsing.bottom, std::min(below + height, probe_.DesktopRect().bottom));

    toolbar().closeButton()->click();
    ASSERT_TRUE(ProcessEventsUntil([&] { return rectOfLumo().top == 0; }));
    ASSERT_TRUE(WaitForViewerRequests());
    const WindowRect after = rectOfLumo();
    EXPECT_EQ(after.left, before.left);
    EXPECT_EQ(after.right, before.right);
    EXPECT_EQ(after.bottom, before.bottom);

    // A second round ends where the first began.
    form().browseModeButton()->click();
    ASSERT_TRUE(ProcessEventsUntil([&] { return rectOfLumo().top == below; }));
    toolbar().closeButton()->click();
    ASSERT_TRUE(ProcessEventsUntil([&] { return rectOfLumo().top == 0; }));
    ASSERT_TRUE(WaitForViewerRequests());
    EXPECT_EQ(rectOfLumo().bottom, before.bottom);
}

INSTANTIATE_TEST_SUITE_P(Lumo, BrowseModeViewerSizeTest,
                         testing::Values(ViewerSizeCase{"Small", 300},
                                         ViewerSizeCase{"ReachingTheDesktopsBottom", 10}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BrowseModeTest, TheSlideShowStepsOnAtItsPaceAndRestsOnTheLastEntry) {
    OpenWindowOn({"A.JPG", "B.JPG", "C.REL", "D.JPG"});
    Link();
    form().sourceFileList()->setCurrentRow(0);
    form().browseModeButton()->click();
    slideShow().SetMillisecondsPerSecond(20);  // three "seconds" are 60 ms

    toolbar().slideShowBox()->click();
    EXPECT_EQ(state().positionIndex(), 0);  // the first step comes at once
    EXPECT_TRUE(ProcessEventsUntil([&] { return state().positionIndex() == 3; }));
    // Further ticks at the end change nothing.
    QTest::qWait(200);
    EXPECT_EQ(toolbar().positionLabel()->text().toStdString(), "4/4");

    toolbar().closeButton()->click();
    EXPECT_FALSE(slideShow().running());
    EXPECT_FALSE(slideShow().timer().isActive());
    EXPECT_TRUE(toolbar().slideShowBox()->isChecked());
    EXPECT_EQ(MacrosUpToMarker(1),
              (Macros{OpenMacro("A.JPG"), OpenMacro("B.JPG"), OpenMacro("D.JPG")}));
}

}  // namespace
}  // namespace kadoro
