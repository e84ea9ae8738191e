// SPDX-License-Identifier: GPL-3.0-or-later
// The browse-mode toolbar: its controls at their places, its state after creation, and which of
// the main window's viewer actions each control triggers (recorded here; the real viewer drives
// it end to end elsewhere).
#include "forms/form2.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>
#include <QWindow>

#include <memory>

#include "forms/form1.h"
#include "gui/gui_test.h"
#include "gui/viewer_actions_double.h"

namespace kadoro {
namespace {

using Texts = std::vector<std::string>;

// Collects the items in index order as std::string, so that gtest compares them with a Texts
// literal and prints both on a mismatch; an empty combo gives an empty vector.
Texts ItemTexts(const QComboBox& combo) {
    Texts texts;
    for (int i = 0; i < combo.count(); ++i)
        texts.push_back(combo.itemText(i).toStdString());
    return texts;
}

class Form2Test : public GuiTest {
protected:
    // Order matters: the main window comes first because the toolbar and the recorder are both
    // built from its actions, and the recorder needs the toolbar as well.
    void SetUp() override {
        form1_ = std::make_unique<TForm1>();
        form2_ = std::make_unique<TForm2>(form1_->actions());
        actions_ = std::make_unique<ActionRecorder>(form1_->actions(), *form2_);
        // As while the viewer is linked, the only time the toolbar is shown.
        form1_->actions().SetLinkedActionsEnabled(true);
    }
    void TearDown() override {
        // Destroys in reverse order of creation, and before GuiTest::TearDown; that check fails
        // the test for any top-level window still alive.
        actions_.reset();
        form2_.reset();
        form1_.reset();
        GuiTest::TearDown();
    }

    // As the entry into browse mode leaves the toolbar: shown and enabled.
    void EnterBrowseMode() {
        // Enabled before shown, so that the first shown state is already enabled.
        form2_->setEnabled(true);
        form2_->show();
    }

    std::unique_ptr<TForm1> form1_;
    std::unique_ptr<TForm2> form2_;
    std::unique_ptr<ActionRecorder> actions_;
};

// One expected control on the panel, with its position and width in pixels; the cases below are
// listed from left to right.
struct ControlCase {
    const char* name;
    int left;
    int width;
    const char* hint;     // nullptr: none
    const char* caption;  // nullptr: no text of its own
};

// Lets gtest print a failing case by its control name rather than by the struct's bytes.
void PrintTo(const ControlCase& c, std::ostream* out) {
    *out << c.name;
}

class Form2LayoutTest : public Form2Test, public testing::WithParamInterface<ControlCase> {};

TEST_P(Form2LayoutTest, ControlSitsOnThePanelWithItsHintAndCaption) {
    const ControlCase& c = GetParam();
    // Looks the control up by object name among all descendants; the ASSERT stops the case when no
    // control has that name.
    auto* control = form2_->findChild<QWidget*>(QString::fromLatin1(c.name));
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->parentWidget(), form2_->panel());
    EXPECT_EQ(control->x(), c.left);
    EXPECT_EQ(control->width(), c.width);
    // A nullptr hint expects an empty tooltip.
    EXPECT_EQ(control->toolTip().toStdString(), c.hint ? c.hint : "");
    // A widget with no "text" property gives an invalid QVariant, whose string is empty, so
    // ComboBox2 also expects "".
    EXPECT_EQ(control->property("text").toString().toStdString(), c.caption ? c.caption : "");
}

// The name generator makes each control name a test name, so names must be unique and usable as
// identifiers.
INSTANTIATE_TEST_SUITE_P(
    Panel1, Form2LayoutTest,
    testing::Values(ControlCase{"SpeedButton12", 8, 25, "閉じる", nullptr},
                    ControlCase{"SpeedButton1", 40, 25, "縮小表示", nullptr},
                    ControlCase{"SpeedButton2", 64, 25, "等倍表示", nullptr},
                    ControlCase{"SpeedButton3", 88, 25, "拡大表示", nullptr},
                    ControlCase{"Label1", 120, 40, nullptr, "拡大率"},
                    ControlCase{"ComboBox1", 160, 57, "拡大率", nullptr},
                    ControlCase{"SpeedButton4", 224, 25, "左回転", nullptr},
                    ControlCase{"SpeedButton5", 248, 25, "右回転", nullptr},
                    ControlCase{"SpeedButton8", 280, 25, "先頭に戻る", nullptr},
                    ControlCase{"SpeedButton6", 312, 25, "前の画像", nullptr},
                    ControlCase{"SpeedButton7", 336, 25, "次の画像", nullptr},
                    ControlCase{"SpeedButton9", 368, 25, "最後に行く", nullptr},
                    ControlCase{"Label2", 400, 41, nullptr, "1/1"},
                    ControlCase{"CheckBox1", 446, 73, nullptr, "ｽﾗｲﾄﾞｼｮｳ"},
                    ControlCase{"ComboBox2", 520, 81, nullptr, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Form2Test, IsAFixedSizeWindowThatTheWindowManagerCannotMaximise) {
    EnterBrowseMode();
    // The window system learns that the size can neither grow nor shrink, and is offered no
    // maximise button: a window manager then offers no resize and no maximise.
    const QWindow* window = form2_->windowHandle();
    ASSERT_NE(window, nullptr);
    // A minimum equal to the maximum is what marks the size as fixed to the window system.
    EXPECT_EQ(window->minimumSize(), QSize(605, 33));
    EXPECT_EQ(window->maximumSize(), QSize(605, 33));
    EXPECT_FALSE(window->flags() & Qt::WindowMaximizeButtonHint);
    EXPECT_FALSE(form2_->windowFlags() & Qt::WindowFullscreenButtonHint);
    EXPECT_EQ(form2_->size(), QSize(605, 33));
}

TEST_F(Form2Test, IsCreatedAsAHiddenDisabledToolWindowAtTheTopLeftWithTheShowOff) {
    EXPECT_EQ(form2_->windowTitle().toStdString(), "LUMOｺﾝﾄﾛｰﾗ - 閲覧ﾓｰﾄﾞ");
    EXPECT_EQ(form2_->windowType(), Qt::Tool);
    EXPECT_TRUE(form2_->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(form2_->windowFlags() & (Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint |
                                          Qt::WindowSystemMenuHint))
        << "no border icons";
    EXPECT_EQ(form2_->size(), QSize(605, 33)) << "the design's outer 613 x 57 without its frame";
    EXPECT_EQ(form2_->pos(), QPoint(0, 0));
    EXPECT_FALSE(form2_->isVisible());
    EXPECT_FALSE(form2_->isEnabled());

    form2_->setEnabled(true);
    form2_->show();
    EXPECT_EQ(form2_->panel()->geometry(), QRect(0, 0, 605, 33)) << "top-aligned";
    // The mask drops the vertical bits, so only the horizontal alignment is compared.
    EXPECT_EQ(form2_->positionLabel()->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);

    EXPECT_FALSE(form2_->slideShowBox()->isChecked());
    EXPECT_EQ(ItemTexts(*form2_->slideIntervalBox()),
              (Texts{"1秒間隔", "2秒間隔", "3秒間閣", "4秒間閣", "5秒間閣", "6秒間閣", "7秒間閣",
                     "8秒間閣", "9秒間閣", "10秒間閣"}));
    // Index 2 is the third item, the one checked on the next line.
    EXPECT_EQ(form2_->slideIntervalBox()->currentIndex(), 2);
    EXPECT_EQ(form2_->slideIntervalBox()->currentText().toStdString(), "3秒間閣");
    EXPECT_EQ(ItemTexts(*form2_->zoomBox()),
              (Texts{"10%",  "20%",  "30%",  "40%",  "50%",  "60%",  "70%",  "80%",
                     "90%",  "100%", "110%", "120%", "130%", "140%", "150%", "160%",
                     "170%", "180%", "190%", "200%", "300%", "400%"}));
    EXPECT_EQ(form2_->zoomBox()->currentText().toStdString(), "100%");
    // Neither creating nor showing the toolbar may trigger a viewer action.
    EXPECT_TRUE(actions_->calls.empty());
}

struct ButtonCase {
    const char* name;
    // A pointer to a const accessor of TForm2; each case calls it on the fixture's toolbar.
    QToolButton* (TForm2::*button)() const;
    const char* call;
};

void PrintTo(const ButtonCase& c, std::ostream* out) {
    *out << c.name;
}

class Form2ButtonTest : public Form2Test, public testing::WithParamInterface<ButtonCase> {};

TEST_P(Form2ButtonTest, ClickTriggersTheMainWindowsAction) {
    EnterBrowseMode();
    (form2_.get()->*GetParam().button)()->click();
    // Exactly one recorded call, the case's own.
    EXPECT_EQ(actions_->calls, Texts{GetParam().call});
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, Form2ButtonTest,
    testing::Values(ButtonCase{"ZoomOut", &TForm2::zoomOutButton, "zoomOut"},
                    ButtonCase{"ZoomActual", &TForm2::actualSizeButton, "actualSize"},
                    ButtonCase{"ZoomIn", &TForm2::zoomInButton, "zoomIn"},
                    ButtonCase{"RotateLeft", &TForm2::rotateLeftButton, "rotateLeft"},
                    ButtonCase{"RotateRight", &TForm2::rotateRightButton, "rotateRight"},
                    ButtonCase{"First", &TForm2::firstButton, "first"},
                    ButtonCase{"Previous", &TForm2::previousButton, "previous"},
                    ButtonCase{"Next", &TForm2::nextButton, "next"},
                    ButtonCase{"Last", &TForm2::lastButton, "last"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Form2Test, AZoomChosenInTheComboZoomsByItsItem) {
    EnterBrowseMode();
    // Down moves from index 9 (100%) to index 10 (110%); the first recorded call, zoomChosen(10),
    // shows that the argument is the item's index.
    QTest::keyClick(form2_->zoomBox(), Qt::Key_Down);  // 100% → 110%
    // Clears the edit first, so that its text is exactly "200%" and not appended to "110%".
    form2_->zoomBox()->lineEdit()->clear();
    QTest::keyClicks(form2_->zoomBox()->lineEdit(), QStringLiteral("200%"));
    QTest::keyClick(form2_->zoomBox()->lineEdit(), Qt::Key_Return);
    // "200%" is item 19 in the list (10% to 200% in tens take indices 0 to 19), so Return on the
    // typed text chose that item.
    EXPECT_EQ(actions_->calls, (Texts{"zoomChosen(10)", "zoomChosen(19)"}));
    EXPECT_EQ(form2_->zoomBox()->count(), 22) << "a typed rate is no new item";
}

TEST_F(Form2Test, TheSlideShowBoxAndTheIntervalBoxSayWhatWasChosen) {
    EnterBrowseMode();
    // The signals' arguments are collected in arrival order.
    std::vector<bool> switches;
    std::vector<int> intervals;
    QObject::connect(form2_.get(), &TForm2::slideShowSwitched,
                     [&](bool on) { switches.push_back(on); });
    QObject::connect(form2_.get(), &TForm2::slideIntervalChosen,
                     [&](int seconds) { intervals.push_back(seconds); });

    // Two clicks switch the show on and then off, giving true and then false.
    form2_->slideShowBox()->click();
    form2_->slideShowBox()->click();
    // Down moves from index 2 to index 3, and the interval signal carries 4 seconds, one more than
    // the index.
    QTest::keyClick(form2_->slideIntervalBox(), Qt::Key_Down);
    form2_->slideIntervalBox()->lineEdit()->clear();
    QTest::keyClicks(form2_->slideIntervalBox()->lineEdit(), QStringLiteral("7"));
    // Sets the current item to the tenth, as the text check below shows, with no interval signal.
    form2_->ShowSlideInterval(10);

    EXPECT_EQ(switches, (std::vector<bool>{true, false}));
    // "7" is no item; the code's own choice of an item says nothing.
    EXPECT_EQ(intervals, (std::vector<int>{4, 0}));
    EXPECT_EQ(form2_->slideIntervalBox()->currentText().toStdString(), "10秒間閣");
    // Neither box goes through the main window's viewer actions; they speak only by the toolbar's
    // own signals.
    EXPECT_TRUE(actions_->calls.empty());
}

}  // namespace
}  // namespace kadoro
