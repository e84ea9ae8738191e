// SPDX-License-Identifier: GPL-3.0-or-later
// Reading and writing "KADORO.INI" with SimpleIni.
#include "app/settings_file.h"

#define SI_CONVERT_ICU
#include <SimpleIni.h>

#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <filesystem>

#include "convert/naming.h"
#include "platform/atomic_file.h"
#include "platform/file_operations.h"
#include "platform/file_reading.h"

namespace kadoro {
namespace {

constexpr const char* kSection = "Kadoro for Windows";

// Reads the settings file into ini. A folder under the name cannot be opened as a file, and
// anything larger than this is no settings file.
bool ReadSettingsFile(const std::string& path, CSimpleIniA& ini) {
    constexpr std::size_t kLargest = 1 << 20;
    const FilePrefix file = ReadFilePrefix(path, kLargest + 1);
    if (file.status != FilePrefix::Status::Read || file.bytes.size() > kLargest) return false;
    return ini.LoadData(reinterpret_cast<const char*>(file.bytes.data()), file.bytes.size()) >= 0;
}

}  // namespace

// Each path is built in one expression: GCC 12 at -O3 warns (-Wrestrict, a false positive) when
// a literal is assigned to a string that another branch filled.
std::string SettingsFilePath() {
    constexpr const char* kFile = "/kadoro/KADORO.INI";
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config) {
        return std::string(config) + kFile;
    }
    if (const char* home = std::getenv("HOME"); home && *home) {
        return std::string(home) + "/.config" + kFile;
    }
    return std::string(".") + kFile;
}

std::optional<int> ReadSettingsInteger(std::string_view text) {
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    int base = 10;
    if (text.starts_with("0x") || text.starts_with("0X")) {
        base = 16;
        text.remove_prefix(2);
    } else if (text.starts_with("$")) {
        base = 16;
        text.remove_prefix(1);
    }
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    value = negative ? -value : value;
    if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
    return static_cast<int>(value);
}

std::optional<Settings> ReadSettings(const std::string& path) {
    CSimpleIniA ini;
    ini.SetUnicode();
    if (!ReadSettingsFile(path, ini)) return std::nullopt;
    const std::string sourceDrive = ini.GetValue(kSection, "drv_from", "0");
    if (sourceDrive == "0") return std::nullopt;

    Settings settings;
    settings.saveState =
        ReadSettingsInteger(ini.GetValue(kSection, "save_ini", "0")).value_or(0) != 0;
    if (!settings.saveState) return settings;
    settings.sourceDrive = sourceDrive;
    settings.sourceFolder = ini.GetValue(kSection, "dir_from", "");
    if (const char* destinationDrive = ini.GetValue(kSection, "drv_to", nullptr)) {
        settings.destinationDrive = destinationDrive;
    }
    settings.destinationFolder = ini.GetValue(kSection, "dir_to", "");
    // A scheme index that names no scheme falls back to the first entry.
    const int scheme = ReadSettingsInteger(ini.GetValue(kSection, "format", "0")).value_or(0);
    settings.scheme = IsValidScheme(scheme) ? scheme : 0;
    settings.skipIdentical =
        ReadSettingsInteger(ini.GetValue(kSection, "skip_identical", "0")).value_or(0) != 0;
    settings.toJpeg = ReadSettingsInteger(ini.GetValue(kSection, "to_jpeg", "0")).value_or(0) != 0;
    return settings;
}

bool WriteSettings(const std::string& path, const Settings& settings) {
    CSimpleIniA ini;
    ini.SetUnicode();
    ini.SetSpaces(false);
    ReadSettingsFile(path, ini);  // a missing file is written from scratch
    ini.SetValue(kSection, "save_ini", settings.saveState ? "1" : "0");
    if (settings.saveState) {
        ini.SetValue(kSection, "drv_from", settings.sourceDrive.c_str());
        if (settings.destinationDrive) {
            ini.SetValue(kSection, "drv_to", settings.destinationDrive->c_str());
        } else {
            ini.Delete(kSection, "drv_to");  // read back as absent, so it follows the source
        }
        ini.SetValue(kSection, "dir_from", settings.sourceFolder.c_str());
        ini.SetValue(kSection, "dir_to", settings.destinationFolder.c_str());
        ini.SetValue(kSection, "format", std::to_string(settings.scheme).c_str());
        ini.SetValue(kSection, "skip_identical", settings.skipIdentical ? "1" : "0");
        ini.SetValue(kSection, "to_jpeg", settings.toJpeg ? "1" : "0");
    }
    std::string content;
    std::error_code ignored;
    std::filesystem::create_directories(FolderOf(path), ignored);
    return ini.Save(content) >= 0 && WriteFileAtomically(path, content);
}

}  // namespace kadoro
