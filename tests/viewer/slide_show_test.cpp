// SPDX-License-Identifier: GPL-3.0-or-later
// The slide show: its pace, its start and stop, and the toolbar's boxes and closing driving it
// (the steps recorded here; browse mode runs it against the real lumo elsewhere).
#include "viewer/slide_show.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <memory>

#include "forms/form1.h"
#include "forms/form2.h"
#include "gui/gui_test.h"
#include "gui/viewer_actions_double.h"

namespace kadoro {
namespace {

using Texts = std::vector<std::string>;

TEST(SlideShowTest, StartsStoppedAtThreeSecondsAndSignalsOnlyChanges) {
    SlideShow show;
    EXPECT_FALSE(show.running());
    EXPECT_EQ(show.intervalSeconds(), 3);
    EXPECT_FALSE(show.timer().isActive());
    QSignalSpy intervals(&show, &SlideShow::intervalChanged);
    QSignalSpy running(&show, &SlideShow::runningChanged);
    QSignalSpy steps(&show, &SlideShow::advanceRequested);

    show.SetIntervalSeconds(3);
    show.SetIntervalSeconds(5);
    show.Stop();
    show.Start();
    show.Start();  // a second start steps again, and restarts the pace
    show.Stop();

    ASSERT_EQ(intervals.count(), 1);
    EXPECT_EQ(intervals.front().front().toInt(), 5);
    ASSERT_EQ(running.count(), 2);
    EXPECT_TRUE(running.at(0).front().toBool());
    EXPECT_FALSE(running.at(1).front().toBool());
    EXPECT_EQ(steps.count(), 2);
    EXPECT_FALSE(show.timer().isActive());
}

// The toolbar of browse mode with its show, as browse mode wires them.
class SlideShowToolbarTest : public GuiTest {
protected:
    void SetUp() override {
        form1_ = std::make_unique<TForm1>();
        form2_ = std::make_unique<TForm2>(form1_->actions());
        ConnectSlideShow(*form2_, show_, form1_->actions());
        actions_ = std::make_unique<ActionRecorder>(form1_->actions(), *form2_);
        // As while the viewer is linked, the only time the toolbar is shown.
        form1_->actions().SetLinkedActionsEnabled(true);
        // As the entry into browse mode leaves the toolbar: shown and enabled.
        form2_->setEnabled(true);
        form2_->show();
    }
    void TearDown() override {
        actions_.reset();
        form2_.reset();
        form1_.reset();
        GuiTest::TearDown();
    }

    std::unique_ptr<TForm1> form1_;
    std::unique_ptr<TForm2> form2_;
    SlideShow show_;
    std::unique_ptr<ActionRecorder> actions_;
};

TEST_F(SlideShowToolbarTest, SlideShowStepsAtOnceThenOnEveryTickUntilUnticked) {
    show_.SetMillisecondsPerSecond(1);

    form2_->slideShowBox()->click();
    EXPECT_EQ(actions_->calls, Texts{"next"}) << "the first step comes at once";
    EXPECT_TRUE(show_.timer().isActive());
    EXPECT_EQ(show_.timer().interval(), 3);
    ASSERT_TRUE(ProcessEventsUntil([this] { return actions_->calls.size() >= 3; }));

    form2_->slideShowBox()->click();
    EXPECT_FALSE(show_.timer().isActive());
    const std::size_t steps = actions_->calls.size();
    QApplication::processEvents();
    EXPECT_EQ(actions_->calls.size(), steps);
    EXPECT_EQ(actions_->calls, Texts(steps, "next"));
}

TEST_F(SlideShowToolbarTest, AnIntervalChosenDuringTheShowAppliesFromTheNextTickingOn) {
    form2_->slideShowBox()->click();
    EXPECT_EQ(show_.timer().interval(), 3000);

    QTest::keyClick(form2_->slideIntervalBox(), Qt::Key_Down);
    QTest::keyClick(form2_->slideIntervalBox(), Qt::Key_Down);
    EXPECT_EQ(form2_->slideIntervalBox()->currentText().toStdString(), "5秒間閣");
    EXPECT_EQ(show_.intervalSeconds(), 5);
    EXPECT_EQ(show_.timer().interval(), 3000) << "the running show keeps its pace";

    form2_->slideShowBox()->click();
    form2_->slideShowBox()->click();
    EXPECT_EQ(show_.timer().interval(), 5000);

    // A typed text that is no item: 0 seconds, one step at once and no ticks.
    form2_->slideIntervalBox()->lineEdit()->clear();
    QTest::keyClicks(form2_->slideIntervalBox()->lineEdit(), QStringLiteral("7"));
    EXPECT_EQ(show_.intervalSeconds(), 0);
    form2_->slideShowBox()->click();
    form2_->slideShowBox()->click();
    EXPECT_FALSE(show_.timer().isActive());
    EXPECT_EQ(actions_->calls, Texts(3, "next"));
}

struct CloseCase {
    const char* name;
    void (*close)(TForm2&);
};

void PrintTo(const CloseCase& c, std::ostream* out) {
    *out << c.name;
}

class SlideShowCloseTest : public SlideShowToolbarTest,
                           public testing::WithParamInterface<CloseCase> {};

TEST_P(SlideShowCloseTest, EndsBrowseModeStopsTheShowAndLeavesTheBoxTicked) {
    show_.SetMillisecondsPerSecond(1);
    form2_->slideShowBox()->click();

    GetParam().close(*form2_);
    EXPECT_EQ(actions_->calls, (Texts{"next", "closing"}));
    EXPECT_FALSE(form2_->isVisible());
    EXPECT_FALSE(show_.timer().isActive());
    EXPECT_FALSE(show_.running());
    EXPECT_TRUE(form2_->slideShowBox()->isChecked());

    // Back in browse mode the box is still ticked, with no show running until it is ticked anew.
    form2_->show();
    EXPECT_TRUE(form2_->slideShowBox()->isChecked());
    EXPECT_FALSE(show_.timer().isActive());
    form2_->hide();
    form2_->close();
    EXPECT_EQ(actions_->calls.size(), 2u) << "closing a hidden toolbar ends nothing";
}

INSTANTIATE_TEST_SUITE_P(
    Close, SlideShowCloseTest,
    testing::Values(CloseCase{"CloseButton", [](TForm2& form) { form.closeButton()->click(); }},
                    CloseCase{"WindowManager", [](TForm2& form) { form.close(); }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kadoro
