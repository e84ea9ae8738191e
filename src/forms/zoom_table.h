// SPDX-License-Identifier: GPL-3.0-or-later
// The zoom table that both zoom combos show: 10 % to 200 % by tens, then 300 % and 400 %.
#pragma once

#include <QString>

class QComboBox;

namespace kadoro {

inline constexpr int kZoomItemCount = 22;
inline constexpr int kHundredPercentItem = 9;

// The rate of a zoom combo's item; 0 for an index outside the table.
int ZoomTableValue(int itemIndex);

// Fills the combo with the table's items, all of them shown when it drops down, and selects
// "100%".
void FillZoomItems(QComboBox& combo);

// A rate as the zoom combos show it, "110%".
QString PercentText(int percent);

}  // namespace kadoro
