// SPDX-License-Identifier: GPL-3.0-or-later
// The zoom table's rates and texts.
#include "forms/zoom_table.h"

#include <QComboBox>

namespace kadoro {

int ZoomTableValue(int itemIndex) {
    if (itemIndex < 0 || itemIndex >= kZoomItemCount) return 0;
    if (itemIndex < 20) return 10 * (itemIndex + 1);
    return itemIndex == 20 ? 300 : 400;
}

void FillZoomItems(QComboBox& combo) {
    for (int item = 0; item < kZoomItemCount; ++item)
        combo.addItem(PercentText(ZoomTableValue(item)));
    combo.setCurrentIndex(kHundredPercentItem);
    // The whole table drops down at once: in a popup as narrow as these combos, a scroll bar
    // would take the room that "100%" needs.
    combo.setMaxVisibleItems(kZoomItemCount);
}

QString PercentText(int percent) {
    return QStringLiteral("%1%").arg(percent);
}

}  // namespace kadoro
