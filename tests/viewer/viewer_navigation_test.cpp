// SPDX-License-Identifier: GPL-3.0-or-later
// Stepping through the file list, zoom and rotation, against the real lumo: the files it is
// told to show, the position label and the zoom texts.
#include "viewer/viewer_navigation.h"

#include <gtest/gtest.h>

#include "gui/viewer_window_test.h"

namespace kadoro {
namespace {

using Macros = std::vector<QByteArray>;
using Names = std::vector<std::string>;

class ViewerNavigationTest : public ViewerWindowTest {
protected:
    void Press(char button) {
        QToolButton* const buttons[] = {form().nextButton(), form().previousButton(),
                                        form().firstButton(), form().lastButton()};
        // The letter's place in "NPFL" picks the button, so 'N' clicks next (index 0) and 'F'
        // clicks first (index 2); each letter is one click, which lets a case spell its presses as
        // a string.
        buttons[std::string("NPFL").find(button)]->click();
    }
    // The FileOpen macros of the names, in order.
    Macros Opened(const Names& names) const {
        // The expected FileOpen macros keep the order of the names, so a test fails if lumo was
        // told to open the right files in another order.
        Macros macros;
        for (const std::string& name : names)
            macros.push_back(OpenMacro(name));
        return macros;
    }
};

// One row of the step table: the files listed, the row made current, the presses, then what lumo
// must have opened, the position label's text and the position index it ends on (-1 when no
// position was taken).
struct StepCase {
    const char* name;
    Names files;
    int clickedRow;       // the entry the user clicked before stepping; -1 for none
    const char* presses;  // N next, P previous, F first, L last
    Names shown;          // what lumo is told to show, in order
    const char* label;
    int shownIndex;
};

// NumberedFiles(3) gives F0.JPG, F1.JPG and F2.JPG.
Names NumberedFiles(int count) {
    Names names;
    for (int i = 0; i < count; ++i)
        names.push_back("F" + std::to_string(i) + ".JPG");
    return names;
}

class ViewerStepTest : public ViewerNavigationTest, public testing::WithParamInterface<StepCase> {};

TEST_P(ViewerStepTest, StepsShowTheEntriesTheyLandOn) {
    const StepCase& step = GetParam();
    OpenWindowOn(step.files);
    Link();
    // Making the row current stands for the user's click; with -1 there is no current entry, and
    // the cases expect the steps to open nothing.
    if (step.clickedRow >= 0) form().sourceFileList()->setCurrentRow(step.clickedRow);
    for (const char* press = step.presses; *press; ++press)
        Press(*press);

    EXPECT_EQ(MacrosUpToMarker(1), Opened(step.shown));
    EXPECT_EQ(form().positionLabel()->text().toStdString(), step.label);
    EXPECT_EQ(state().positionIndex(), step.shownIndex);
}

// Traced through the first case: with row 5 current, the first N opens F5.JPG itself, the second
// moves on to F6.JPG, so the index is 6 and the label, counting from one, reads "7/8". In the
// resting cases the index moves onto the .REL entry while the label keeps the last entry shown, as
// "1/2" with index 1.
INSTANTIATE_TEST_SUITE_P(
    Positions, ViewerStepTest,
    testing::Values(
        StepCase{"NextAfterAClickShowsTheClickedEntryFirst",
                 NumberedFiles(8),
                 5,
                 "NN",
                 {"F5.JPG", "F6.JPG"},
                 "7/8",
                 6},
        StepCase{"PreviousAfterAClickShowsTheClickedEntryFirst",
                 NumberedFiles(8),
                 5,
                 "PP",
                 {"F5.JPG", "F4.JPG"},
                 "5/8",
                 4},
        StepCase{
            "NextOnTheLastEntryChangesNothing", NumberedFiles(3), 2, "NN", {"F2.JPG"}, "3/3", 2},
        StepCase{"PreviousOnTheFirstEntryChangesNothing",
                 NumberedFiles(3),
                 0,
                 "PP",
                 {"F0.JPG"},
                 "1/3",
                 0},
        StepCase{"WithNoCurrentEntryAStepDoesNothing", NumberedFiles(3), -1, "NP", {}, "0/3", -1},
        StepCase{"AnIndexFileIsSkipped",
                 {"P1.J6I", "P2.REL", "P3.JPG"},
                 0,
                 "NN",
                 {"P1.J6I", "P3.JPG"},
                 "3/3",
                 2},
        StepCase{"ALowerCaseIndexFileIsSkippedToo",
                 {"P1.J6I", "P4.rel", "P5.JPG"},
                 0,
                 "NN",
                 {"P1.J6I", "P5.JPG"},
                 "3/3",
                 2},
        StepCase{"AtTheEndThePositionRestsOnTheIndexFileShowingNothing",
                 {"P1.J6I", "P2.REL"},
                 0,
                 "NN",
                 {"P1.J6I"},
                 "1/2",
                 1},
        StepCase{"PreviousFromARestingPositionShowsTheEntryBefore",
                 {"P1.J6I", "P2.REL"},
                 0,
                 "NNP",
                 {"P1.J6I", "P1.J6I"},
                 "1/2",
                 0},
        StepCase{"FirstLandsOnTheFirstEntryThatIsNoIndexFile",
                 {"A.REL", "B.REL", "C.JPG", "D.JPG"},
                 3,
                 "F",
                 {"C.JPG"},
                 "3/4",
                 2},
        StepCase{
            "FirstOverIndexFilesOnlyRestsOnTheLast", {"A.REL", "B.REL"}, -1, "F", {}, "0/2", 1},
        StepCase{"LastShowsTheLastEntry", NumberedFiles(8), 2, "L", {"F7.JPG"}, "8/8", 7},
        StepCase{"LastOfTwoShowsTheSecond", NumberedFiles(2), -1, "L", {"F1.JPG"}, "2/2", 1},
        StepCase{"LastOnAOneEntryListShowsIt", {"A.JPG"}, -1, "L", {"A.JPG"}, "1/1", 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The 5000 .REL names, I10000 to I14999, come before the only picture, so one press of first must
// step over every one of them and land on Z.JPG, the 5001st entry.
TEST_F(ViewerNavigationTest, ThousandsOfIndexFilesInARowAreSteppedOver) {
    Names files;
    for (int i = 0; i < 5000; ++i)
        files.push_back("I" + std::to_string(10000 + i) + ".REL");
    files.push_back("Z.JPG");
    OpenWindowOn(files);
    Link();
    Press('F');

    EXPECT_EQ(MacrosUpToMarker(1), Opened({"Z.JPG"}));
    EXPECT_EQ(form().positionLabel()->text().toStdString(), "5001/5001");
}

// After the last press of the first folder the label reads "10/10"; switching folders must reset
// the position to Restart, so the next step opens the new folder's first file and not an entry at
// the old index.
TEST_F(ViewerNavigationTest, AnotherFolderStartsTheStepsAfreshWithNoStalePosition) {
    OpenWindowOn(NumberedFiles(10));
    const std::string other = source_.MakeFolder("other");
    for (const char* name : {"G0.JPG", "G1.JPG", "G2.JPG"})
        test::WriteFileBytes(other + "/" + name, {'x'});
    Link();
    form().sourceFileList()->setCurrentRow(0);
    Press('L');
    ASSERT_EQ(form().positionLabel()->text().toStdString(), "10/10");

    // The folder must be accepted, or the label checks below would still see the first folder's
    // list.
    ASSERT_TRUE(window_->folders().SetSourceFolder(other));
    EXPECT_EQ(form().positionLabel()->text().toStdString(), "0/3");
    EXPECT_EQ(state().position(), ViewerState::Position::Restart);
    Press('N');
    EXPECT_EQ(form().positionLabel()->text().toStdString(), "1/3");
    Press('P');  // nothing before the first entry
    EXPECT_EQ(form().positionLabel()->text().toStdString(), "1/3");
    // The second macro is built from the other folder's full path by hand, since it names a file
    // outside the first folder; the P press adds nothing, so only two macros are expected.
    EXPECT_EQ(
        MacrosUpToMarker(1),
        (Macros{OpenMacro("F9.JPG"), "FileOpen(" + QByteArray::fromStdString(other) + "/G0.JPG)"}));
}

// With row 20 current the first N shows entry 20 and the second entry 21, which must be scrolled
// to the top: the item at (2, 2) of the viewport is row 21. Stepping must not move the current row
// or touch the selection, so rows 3 and 20 stay selected and 21 is not.
TEST_F(ViewerNavigationTest, AStepScrollsTheEntryToTheTopAndKeepsTheMarksAndTheCurrentEntry) {
    OpenWindowOn(NumberedFiles(60));
    form().show();
    Link();
    QListWidget& list = *form().sourceFileList();
    list.setCurrentRow(20);
    list.item(3)->setSelected(true);
    Press('N');
    Press('N');

    EXPECT_EQ(state().positionIndex(), 21);
    EXPECT_EQ(list.indexAt(QPoint(2, 2)).row(), 21);
    EXPECT_EQ(list.currentRow(), 20);
    EXPECT_TRUE(list.item(3)->isSelected());
    EXPECT_TRUE(list.item(20)->isSelected());
    EXPECT_FALSE(list.item(21)->isSelected());
    // The report of the shown file is in the log.
    ASSERT_GT(form().logList()->count(), 0);
    // The newest log item, at the top, must name the file just shown.
    EXPECT_TRUE(form().logList()->item(0)->text().contains(list.item(21)->text()));
}

// One zoom case: an optional item picked from the zoom box, then button presses, the ZoomRate
// macros lumo must receive and the text the box ends on.
struct ZoomCase {
    const char* name;
    int chosenItem;       // the item the user picks first; -1 for none
    const char* buttons;  // - zoom out, = actual size, + zoom in
    Macros sent;
    const char* text;
};

class ViewerZoomTest : public ViewerNavigationTest, public testing::WithParamInterface<ZoomCase> {};

TEST_P(ViewerZoomTest, ZoomSendsTheRateAndShowsIt) {
    const ZoomCase& zoom = GetParam();
    OpenWindowOn({"A.JPG"});
    Link();
    QComboBox& combo = *form().zoomBox();
    if (zoom.chosenItem >= 0) {
        combo.setCurrentIndex(zoom.chosenItem);
        // Qt's setCurrentIndex does not emit activated, which only comes from the user's pick, so
        // the test emits it to stand for that pick.
        emit combo.activated(zoom.chosenItem);
    }
    for (const char* button = zoom.buttons; *button; ++button) {
        QToolButton* const buttons[] = {form().zoomOutButton(), form().actualSizeButton(),
                                        form().zoomInButton()};
        // The symbol's place in "-=+" picks the button: '-' zoom out, '=' actual size, '+' zoom
        // in.
        buttons[std::string("-=+").find(*button)]->click();
    }

    EXPECT_EQ(MacrosUpToMarker(1), zoom.sent);
    EXPECT_EQ(combo.currentText().toStdString(), zoom.text);
}

// Worked numbers from the cases: item 0 is 10% and zoom out goes down by 10 to 0%; item 21 is 400%
// and zoom in goes on to 410%; with no pick the rate starts at 100, so two zoom-ins send 110 and
// 120 and actual size sends 100.
INSTANTIATE_TEST_SUITE_P(
    Rates, ViewerZoomTest,
    testing::Values(
        ZoomCase{"ChoosingAnItemSendsItsRate", 20, "", {"ZoomRate(300)"}, "300%"},
        ZoomCase{"ChoosingFiftyAndHundredSendsIt", 14, "", {"ZoomRate(150)"}, "150%"},
        ZoomCase{"ZoomOutFromTenGoesToZero", 0, "-", {"ZoomRate(10)", "ZoomRate(0)"}, "0%"},
        ZoomCase{
            "ZoomInFromFourHundredHasNoBound", 21, "+", {"ZoomRate(400)", "ZoomRate(410)"}, "410%"},
        ZoomCase{"ActualSizeAfterZoomingIn",
                 -1,
                 "++=",
                 {"ZoomRate(110)", "ZoomRate(120)", "ZoomRate(100)"},
                 "100%"}),
    [](const auto& info) { return std::string(info.param.name); });

// Rotation sends only Rotate macros, L for left and R for right, and leaves the zoom rate at 100.
TEST_F(ViewerNavigationTest, TheRotateButtonsTurnTheImage) {
    OpenWindowOn({"A.JPG"});
    Link();
    form().rotateLeftButton()->click();
    form().rotateRightButton()->click();

    EXPECT_EQ(MacrosUpToMarker(1), (Macros{"Rotate(L)", "Rotate(R)"}));
    EXPECT_EQ(state().zoomPercent(), 100);
}

}  // namespace
}  // namespace kadoro
