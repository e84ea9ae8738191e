// SPDX-License-Identifier: GPL-3.0-or-later
// Switching the main window's operation controls as one set.
#include "forms/operation_controls.h"

#include "forms/form1.h"
#include "readers/exif_facts.h"

namespace kadoro {

void SetOperationControlsEnabled(TForm1& form, bool enabled) {
    for (QWidget* widget :
         {static_cast<QWidget*>(form.destinationGroup()), static_cast<QWidget*>(form.sourceGroup()),
          static_cast<QWidget*>(form.viewerGroup()), static_cast<QWidget*>(form.exitButton()),
          static_cast<QWidget*>(form.startButton()), static_cast<QWidget*>(form.deleteSourceBox()),
          static_cast<QWidget*>(form.schemeBox())}) {
        widget->setEnabled(enabled);
    }
    // Without Exif support the switch stays off for good.
    form.toJpegBox()->setEnabled(enabled && ExifSupported());
}

}  // namespace kadoro
