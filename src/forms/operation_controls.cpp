// Switching the main window's operation controls as one set.
#include "forms/operation_controls.h"

#include "forms/form1.h"
#include "readers/exif_facts.h"

namespace kadoro {

void SetOperationControlsEnabled(TForm1& form, bool enabled) {
    for (QWidget* widget :
         {static_cast<QWidget*>(form.GroupBox1), static_cast<QWidget*>(form.GroupBox2),
          static_cast<QWidget*>(form.GroupBox3), static_cast<QWidget*>(form.Button1),
          static_cast<QWidget*>(form.Button2), static_cast<QWidget*>(form.CheckBox1),
          static_cast<QWidget*>(form.ComboBox1)}) {
        widget->setEnabled(enabled);
    }
    // Without Exif support the switch stays off for good.
    form.CheckBoxToJpeg->setEnabled(enabled && ExifSupported());
}

}  // namespace kadoro
