// SPDX-License-Identifier: GPL-3.0-or-later
// Keeping a window's position label and zoom box in step with the viewer state.
#include "viewer/viewer_state_views.h"

#include <QComboBox>
#include <QLabel>

#include "forms/position_text.h"
#include "forms/zoom_table.h"
#include "viewer/viewer_state.h"

namespace kadoro {
namespace {

int ZoomItemOf(int percent) {
    for (int item = 0; item < kZoomItemCount; ++item) {
        if (ZoomTableValue(item) == percent) return item;
    }
    return -1;
}

}  // namespace

void ShowViewerStateIn(const ViewerState& state, QLabel& positionLabel, QComboBox& zoomBox) {
    QObject::connect(&state, &ViewerState::shownChanged, &positionLabel, [&state, &positionLabel] {
        positionLabel.setText(PositionText(state.shownIndex(), state.entryCount()));
    });
    // Setting the box's item and text is no choice of the user's: it sends nothing.
    QObject::connect(&state, &ViewerState::zoomChanged, &zoomBox, [&zoomBox](int percent) {
        if (const int item = ZoomItemOf(percent); item >= 0) zoomBox.setCurrentIndex(item);
        zoomBox.setEditText(PercentText(percent));
    });
}

}  // namespace kadoro
