// SPDX-License-Identifier: GPL-3.0-or-later
// Restoring the settings to the window, taking them from it, and saving them with a message.
#include "app/settings_restore.h"

#include <QCheckBox>
#include <QComboBox>
#include <QString>

#include "common/format_text.h"
#include "common/system_texts.h"
#include "forms/message_boxes.h"

namespace kadoro {
namespace {

void Inform(MessageBoxes& boxes, QWidget* parent, const std::string& text) {
    boxes.Inform(parent, QString::fromUtf8(text.c_str()));
}

// Restores one pair; a folder that cannot be entered gets its message and the pair goes to
// fallbackDrive and fallbackFolder.
void RestorePair(SettingsPanel& panel, PanelSide side, const std::string& drive,
                 const std::string& folder, const char* missingMessage,
                 const std::string& fallbackDrive, const std::string& fallbackFolder,
                 MessageBoxes& boxes, QWidget* parent) {
    panel.PickDrive(side, drive);
    if (folder.empty() || panel.EnterFolder(side, folder)) return;
    Inform(boxes, parent, FormatText(missingMessage, folder.c_str()));
    panel.PickDrive(side, fallbackDrive);
    panel.EnterFolder(side, fallbackFolder);
}

}  // namespace

void RestoreSettings(const Settings& settings, SettingsPanel& panel, QCheckBox& saveState,
                     QComboBox& scheme, const RunOptionBoxes& options, MessageBoxes& boxes,
                     QWidget* parent) {
    saveState.setChecked(settings.saveState);
    if (!settings.saveState) return;

    const std::string startDrive = panel.Drive(PanelSide::Source);
    const std::string startFolder = panel.Folder(PanelSide::Source);
    RestorePair(panel, PanelSide::Source, settings.sourceDrive, settings.sourceFolder,
                texts::kSourceFolderMissing, startDrive, startFolder, boxes, parent);

    // A destination that is gone, or has no drive of its own, takes the source as it now stands.
    const std::string sourceDriveNow = panel.Drive(PanelSide::Source);
    const std::string sourceFolderNow = panel.Folder(PanelSide::Source);
    RestorePair(panel, PanelSide::Destination, settings.destinationDrive.value_or(sourceDriveNow),
                settings.destinationFolder, texts::kDestinationFolderMissing, sourceDriveNow,
                sourceFolderNow, boxes, parent);

    scheme.setCurrentIndex(settings.scheme);
    options.skipIdentical.setChecked(settings.skipIdentical);
    options.toJpeg.setChecked(settings.toJpeg);
}

Settings CurrentSettings(const SettingsPanel& panel, bool saveState, int scheme,
                         const RunOptionBoxes& options) {
    return {.saveState = saveState,
            .sourceDrive = panel.Drive(PanelSide::Source),
            .sourceFolder = panel.Folder(PanelSide::Source),
            .destinationDrive = panel.Drive(PanelSide::Destination),
            .destinationFolder = panel.Folder(PanelSide::Destination),
            .scheme = scheme,
            .skipIdentical = options.skipIdentical.isChecked(),
            .toJpeg = options.toJpeg.isChecked()};
}

bool SaveSettings(const std::string& path, const Settings& settings, MessageBoxes& boxes,
                  QWidget* parent) {
    if (WriteSettings(path, settings)) return true;
    Inform(boxes, parent, FormatText(texts::kSettingsCannotWrite, path.c_str()));
    return false;
}

}  // namespace kadoro
