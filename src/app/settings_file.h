// SPDX-License-Identifier: GPL-3.0-or-later
// The settings file "KADORO.INI": the folders and the naming scheme of the last exit through an
// exit button, read into and written from a plain Settings value.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kadoro {

// What the settings file holds for the next start.
struct Settings {
    bool saveState = false;    // "現状態保存": whether the rest is restored at the next start
    std::string sourceDrive;   // the source drive box's volume root
    std::string sourceFolder;  // empty: the drive's current folder
    // Absent: the destination takes the source drive as it stands once the source is restored.
    std::optional<std::string> destinationDrive;
    std::string destinationFolder;  // empty: the drive's current folder
    int scheme = 0;                 // index of the naming scheme
    bool skipIdentical = false;     // "同一ﾌｧｲﾙはｽｷｯﾌﾟ"
    bool toJpeg = false;            // "JPEG変換": .J6I images exported as JPEG files

    friend bool operator==(const Settings&, const Settings&) = default;
};

// The user's settings file: $XDG_CONFIG_HOME/kadoro/KADORO.INI, else in ~/.config/kadoro/.
std::string SettingsFilePath();

// An integer as the settings file has always been read: decimal, or hexadecimal after "0x",
// "0X" or "$", with an optional sign; anything else, the whole text considered, is unreadable.
std::optional<int> ReadSettingsInteger(std::string_view text);

// Reads the file at path. Nothing when there is no readable file or it holds no source drive
// ("drv_from" missing or "0"): nothing was ever saved. When "save_ini" is 0 or unreadable the
// value says only that (saveState false, every other field at its default). Otherwise every
// field as saved, with a scheme index that names no scheme read as 0, and "skip_identical" and
// "to_jpeg" read as "save_ini" is (missing: off).
std::optional<Settings> ReadSettings(const std::string& path);

// Writes "save_ini" and, when settings.saveState is set, the drives, folders, scheme,
// "skip_identical" and "to_jpeg", keeping every other section and key of the file (creating it and
// its folder when missing). False when the file cannot be written; it is then as it was.
bool WriteSettings(const std::string& path, const Settings& settings);

}  // namespace kadoro
