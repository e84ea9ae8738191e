// SPDX-License-Identifier: GPL-3.0-or-later
// The settings in the window: restoring a Settings value to the folder panel and the controls,
// taking the current one from them, and saving it with a message when the file cannot be written.
#pragma once

#include <string>

#include "app/settings_file.h"

class QCheckBox;
class QComboBox;
class QWidget;

namespace kadoro {

class MessageBoxes;

enum class PanelSide { Source, Destination };

// What the settings read from and set in the folder panel, as the user's own picks would.
class SettingsPanel {
public:
    virtual ~SettingsPanel() = default;
    virtual std::string Drive(PanelSide side) const = 0;   // the drive box's volume root
    virtual std::string Folder(PanelSide side) const = 0;  // the folder list's folder
    // As when the user picks the drive: one that cannot be entered gets the drive message, and
    // the pair keeps its drive.
    virtual void PickDrive(PanelSide side, const std::string& root) = 0;
    // Makes folder the pair's current folder (and its drive the pair's drive); false, with
    // nothing changed, when it cannot be entered.
    virtual bool EnterFolder(PanelSide side, const std::string& folder) = 0;
};

// The check boxes of the run's options that the settings keep.
struct RunOptionBoxes {
    QCheckBox& skipIdentical;  // "同一ﾌｧｲﾙはｽｷｯﾌﾟ"
    QCheckBox& toJpeg;         // "JPEG変換": .J6I images exported as JPEG files
};

// Sets saveState from settings and, when it is set, both panel pairs, the scheme box and the
// run options' boxes. A source folder that cannot be entered gets its message and the source pair
// goes back to where it started; a destination folder that cannot be entered gets its message and
// the destination pair goes to the source pair as restored.
void RestoreSettings(const Settings& settings, SettingsPanel& panel, QCheckBox& saveState,
                     QComboBox& scheme, const RunOptionBoxes& options, MessageBoxes& boxes,
                     QWidget* parent);

// The window's state as it stands: the panels' drives and folders, the "現状態保存" switch, the
// scheme box's index and the run options' boxes.
Settings CurrentSettings(const SettingsPanel& panel, bool saveState, int scheme,
                         const RunOptionBoxes& options);

// Writes settings to path; false after "%s に書き込めません" when the file cannot be written.
bool SaveSettings(const std::string& path, const Settings& settings, MessageBoxes& boxes,
                  QWidget* parent);

}  // namespace kadoro
