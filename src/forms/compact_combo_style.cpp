// SPDX-License-Identifier: GPL-3.0-or-later
// Narrows a combo box's drop-down button and gives the room to its text field.
#include "forms/compact_combo_style.h"

namespace kadoro {

// setParent ties the style's lifetime to parent through QObject ownership. The base style is the
// default one.
CompactComboStyle::CompactComboStyle(int arrowWidth, QObject* parent) : arrowWidth_(arrowWidth) {
    setParent(parent);
}

QRect CompactComboStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                                        SubControl subControl, const QWidget* widget) const {
    QRect rect = QProxyStyle::subControlRect(control, option, subControl, widget);
    if (control != CC_ComboBox ||
        (subControl != SC_ComboBoxArrow && subControl != SC_ComboBoxEditField)) {
        return rect;
    }
    // spare is how much narrower the arrow gets. For example, a base arrow of 20 and arrowWidth_
    // of 12 give 8: the arrow's left edge moves right by 8, and the edit field's right edge moves
    // right by 8 too.
    const int spare =
        QProxyStyle::subControlRect(control, option, SC_ComboBoxArrow, widget).width() -
        arrowWidth_;
    // A base arrow already no wider than arrowWidth_ is left as it is.
    if (spare <= 0) return rect;
    if (subControl == SC_ComboBoxArrow) {
        rect.setLeft(rect.left() + spare);
    } else {
        rect.setRight(rect.right() + spare);
    }
    return rect;
}

}  // namespace kadoro
