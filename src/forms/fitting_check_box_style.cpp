// SPDX-License-Identifier: GPL-3.0-or-later
// The check box gap that lets the caption fit the control.
#include "forms/fitting_check_box_style.h"

#include <QCheckBox>
#include <QFontMetrics>

#include <algorithm>

namespace kadoro {

// The parent is set in the body because QProxyStyle's constructor takes a base style, not a
// parent; with the window as parent, the window deletes the style.
FittingCheckBoxStyle::FittingCheckBoxStyle(int minimumSpacing, QObject* parent)
    : minimumSpacing_(minimumSpacing) {
    setParent(parent);
}

int FittingCheckBoxStyle::pixelMetric(PixelMetric metric, const QStyleOption* option,
                                      const QWidget* widget) const {
    const int base = QProxyStyle::pixelMetric(metric, option, widget);
    const auto* checkBox = qobject_cast<const QCheckBox*>(widget);
    // Any other metric, and any widget that is not a check box, gets the base style's value
    // unchanged.
    if (metric != PM_CheckBoxLabelSpacing || checkBox == nullptr) return base;
    const int indicator = QProxyStyle::pixelMetric(PM_IndicatorWidth, option, widget);
    const int caption = checkBox->fontMetrics().horizontalAdvance(checkBox->text());
    const int room = checkBox->width() - indicator - caption;
    // The lower bound is min(minimumSpacing_, base), so lo never exceeds hi for std::clamp. For
    // example, with width 193, indicator 16, caption 172 and base 8, room is 5 and the gap is 5;
    // with a caption of 180, room is -3 and the gap becomes 2.
    return std::clamp(room, std::min(minimumSpacing_, base), base);
}

}  // namespace kadoro
