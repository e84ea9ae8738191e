// SPDX-License-Identifier: GPL-3.0-or-later
// A check box style that narrows the gap between box and caption as far as the caption needs.
#pragma once

#include <QProxyStyle>

namespace kadoro {

// The design's check boxes are sized for the caption beside a 13-pixel box; the window's style
// draws a wider box with a wider gap. This style takes the room the caption lacks out of the gap,
// down to minimumSpacing pixels, so that a caption that fits the design fits the control.
class FittingCheckBoxStyle : public QProxyStyle {
    Q_OBJECT

public:
    FittingCheckBoxStyle(int minimumSpacing, QObject* parent);

    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override;

private:
    int minimumSpacing_;
};

}  // namespace kadoro
