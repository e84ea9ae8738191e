// SPDX-License-Identifier: GPL-3.0-or-later
// The views of the viewer state in a window: its position label and its zoom box.
#pragma once

class QComboBox;
class QLabel;

namespace kadoro {

class ViewerState;

// From now on the label reads the entry on show ("3/12"; "0/12" with none on show) and the
// zoom box shows its rate, selecting the rate's item when it has one.
void ShowViewerStateIn(const ViewerState& state, QLabel& positionLabel, QComboBox& zoomBox);

}  // namespace kadoro
