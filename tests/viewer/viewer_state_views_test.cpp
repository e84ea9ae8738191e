// SPDX-License-Identifier: GPL-3.0-or-later
// Both windows' position labels and zoom boxes follow the one viewer state.
#include "viewer/viewer_state_views.h"

#include <gtest/gtest.h>

#include <functional>

#include "forms/form1.h"
#include "forms/form2.h"
#include "gui/gui_test.h"
#include "viewer/viewer_state.h"

namespace kadoro {
namespace {

// One row of the table: a change made to a state that already holds three entries, and the
// position text, zoom item and zoom text that both windows must then show.
struct ViewCase {
    const char* name;
    std::function<void(ViewerState&)> change;
    const char* position;
    int zoomItem;  // the boxes' item after the change
    const char* zoomText;
};

// GoogleTest prints a parameter through this overload, so a failing row is reported by its name
// and not as the raw bytes of a struct that holds a std::function.
void PrintTo(const ViewCase& c, std::ostream* out) {
    *out << c.name;
}

class ViewerStateViewsTest : public GuiTest, public testing::WithParamInterface<ViewCase> {};

TEST_P(ViewerStateViewsTest, BothWindowsShowTheState) {
    const ViewCase& c = GetParam();
    TForm1 form1;
    TForm2 form2(form1.actions());
    ViewerState state;
    // Both windows are attached to the one state before anything changes, so every later change
    // has to reach both label and box pairs.
    ShowViewerStateIn(state, *form1.positionLabel(), *form1.zoomBox());
    ShowViewerStateIn(state, *form2.positionLabel(), *form2.zoomBox());
    // Every row starts from three entries and nothing shown; "NothingShown" checks that this alone
    // gives "0/3" and item 9, "100%".
    state.ResetEntries(3);
    c.change(state);

    for (QLabel* label : {form1.positionLabel(), form2.positionLabel()})
        EXPECT_EQ(label->text().toStdString(), c.position);
    for (QComboBox* zoom : {form1.zoomBox(), form2.zoomBox()}) {
        // Index and text are checked apart, because a rate between two items keeps the item's
        // index while the text shows the rate itself.
        EXPECT_EQ(zoom->currentIndex(), c.zoomItem);
        EXPECT_EQ(zoom->currentText().toStdString(), c.zoomText);
    }
}

INSTANTIATE_TEST_SUITE_P(Changes, ViewerStateViewsTest,
                         testing::Values(ViewCase{"NothingShown", [](ViewerState&) {}, "0/3", 9,
                                                  "100%"},
                                         ViewCase{"SecondFileAt150",
                                                  [](ViewerState& state) {
                                                      // Show takes a zero-based entry, so Show(1) reads
                                                      // "2/3".
                                                      state.Show(1);
                                                      state.SetZoomPercent(150);
                                                  },
                                                  "2/3", 14, "150%"},
                                         ViewCase{"RateBetweenItemsKeepsTheItem",
                                                  [](ViewerState& state) {
                                                      state.Show(2);
                                                      state.SetZoomPercent(300);
                                                      // 300% selects item 20; 305% falls between items, so
                                                      // item 20 stays and only the text becomes "305%".
                                                      state.SetZoomPercent(305);
                                                  },
                                                  "3/3", 20, "305%"},
                                         ViewCase{"APositionMoveAloneShowsNothingNew",
                                                  [](ViewerState& state) {
                                                      state.Show(0);
                                                      // After Show(0) gives "1/3", MoveTo(2) and Restart
                                                      // leave the label at "1/3".
                                                      state.MoveTo(2);
                                                      state.Restart();
                                                  },
                                                  "1/3", 9, "100%"},
                                         ViewCase{"AListFilledAnewShowsNoEntry",
                                                  [](ViewerState& state) {
                                                      state.Show(2);
                                                      // Refilling the list after Show(2) drops the shown
                                                      // entry, so the label reads "0/7" and not "3/7".
                                                      state.ResetEntries(7);
                                                  },
                                                  "0/7", 9, "100%"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kadoro
