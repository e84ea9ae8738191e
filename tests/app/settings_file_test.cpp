// SPDX-License-Identifier: GPL-3.0-or-later
// The settings file on real files, without the window: the bytes a write leaves, the value a
// read gives, and the files that hold no saved state.
#include "app/settings_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "app/settings_print.h"
#include "support/fixture_files.h"
#include "support/temp_folder.h"

namespace kadoro {
namespace {

using Lines = std::vector<std::string>;

// Reads the whole file as it stands on disk, so tests compare the exact bytes a write left.
std::string ReadText(const std::string& path) {
    std::ostringstream text;
    text << std::ifstream(path).rdbuf();
    return text.str();
}

// Each test gets a fresh temporary folder, and the settings path lies two folders down in it, so
// reading and writing must cope with parents that do not exist yet.
class SettingsFileTest : public testing::Test {
protected:
    // Creates any missing parent folders first, then replaces the file with text exactly.
    void Write(const std::string& text) {
        std::filesystem::create_directories(std::filesystem::path(path_).parent_path());
        std::ofstream(path_) << text;
    }
    // The state of an exit with "現状態保存" checked, from the cards to the photos.
    Settings Saved(int scheme) const {
        return {.saveState = true,
                .sourceDrive = "/",
                .sourceFolder = cards_,
                .destinationDrive = "/",
                .destinationFolder = photos_,
                .scheme = scheme};
    }

    test::TempFolder folder_;
    std::string cards_ = folder_.Join("cards");
    std::string photos_ = folder_.Join("photos");
    std::string path_ = folder_.Join("config/kadoro/KADORO.INI");
};

// Reading a file that is not there must neither create the file nor its folder.
TEST_F(SettingsFileTest, NoFileMeansNothingSavedAndReadingCreatesNone) {
    EXPECT_EQ(ReadSettings(path_), std::nullopt);
    EXPECT_FALSE(std::filesystem::exists(path_));
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(path_).parent_path()));
}

// A checked save to a new file writes the section header and every key in a fixed order, and
// reading it back gives the same value.
TEST_F(SettingsFileTest, ASavedStateIsWrittenInItsOrderAndReadBack) {
    ASSERT_TRUE(WriteSettings(path_, Saved(7)));
    EXPECT_EQ(ReadText(path_),
              "[Kadoro for Windows]\nsave_ini=1\ndrv_from=/\ndrv_to=/\ndir_from=" + cards_ +
                  "\ndir_to=" + photos_ + "\nformat=7\nskip_identical=0\nto_jpeg=0\n");
    EXPECT_EQ(ReadSettings(path_), Saved(7));
}

// An unchecked save adds only save_ini=0 after the section's last key; other sections and unknown
// keys stay.
TEST_F(SettingsFileTest, AnUncheckedExitWritesOnlySaveIniAndKeepsTheRest) {
    Write("[other]\nkey=value\n\n[Kadoro for Windows]\nformat=3\nextra=kept\n");
    Settings unchecked = Saved(7);
    unchecked.saveState = false;
    ASSERT_TRUE(WriteSettings(path_, unchecked));
    const std::string saved = ReadText(path_);
    // The written text has one more empty line before the section than the text it was written
    // over.
    EXPECT_EQ(saved,
              "[other]\nkey=value\n\n\n[Kadoro for Windows]\nformat=3\nextra=kept\nsave_ini=0\n");
    // A second identical save leaves the bytes as they were, so no further empty lines build up.
    ASSERT_TRUE(WriteSettings(path_, unchecked));
    EXPECT_EQ(ReadText(path_), saved) << "a second save changes nothing";
    EXPECT_EQ(ReadSettings(path_), std::nullopt) << "save_ini 0 and no drive: nothing saved";
}

// After a checked save, an unchecked one changes save_ini alone: the file keeps the first save's
// folder and format=7, not the photos folder or scheme 2 passed now.
TEST_F(SettingsFileTest, AnUncheckedExitAfterACheckedOneKeepsTheFoldersButRestoresNothing) {
    ASSERT_TRUE(WriteSettings(path_, Saved(7)));
    Settings unchecked = Saved(2);
    unchecked.saveState = false;
    unchecked.sourceFolder = photos_;
    ASSERT_TRUE(WriteSettings(path_, unchecked));
    EXPECT_EQ(ReadText(path_),
              "[Kadoro for Windows]\nsave_ini=0\ndrv_from=/\ndrv_to=/\ndir_from=" + cards_ +
                  "\ndir_to=" + photos_ + "\nformat=7\nskip_identical=0\nto_jpeg=0\n");
    // With a drive present but save_ini 0, reading gives an empty Settings rather than none.
    EXPECT_EQ(ReadSettings(path_), Settings{}) << "only that nothing is to be restored";
}

// Keys already in the section are overwritten where they stand (format, drv_from); the keys it
// lacks are appended after its last line in the written order, and the unknown extra key stays.
TEST_F(SettingsFileTest, ACheckedExitReplacesItsKeysInPlaceAndKeepsTheRest) {
    Write("[other]\nkey=value\n\n[Kadoro for Windows]\nformat=3\nextra=kept\ndrv_from=/old\n");
    ASSERT_TRUE(WriteSettings(path_, Saved(10)));
    EXPECT_EQ(ReadText(path_),
              "[other]\nkey=value\n\n\n[Kadoro for Windows]\nformat=10\nextra=kept\ndrv_from=/\n"
              "save_ini=1\ndrv_to=/\ndir_from=" +
                  cards_ + "\ndir_to=" + photos_ + "\nskip_identical=0\nto_jpeg=0\n");
    EXPECT_EQ(ReadSettings(path_), Saved(10));
}

// One section's tail and the Settings it should read as; cases with saveState false expect an
// empty Settings whatever the drive and folder keys say.
struct ReadCase {
    const char* name;
    const char* keys;  // of the section, after the drive and folder keys
    bool saveState;
    int scheme;
    bool skipIdentical = false;
    friend void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }
};

class SettingsReadTest : public SettingsFileTest, public testing::WithParamInterface<ReadCase> {};

TEST_P(SettingsReadTest, SaveIniAndFormatAreReadAsTheyAlwaysWere) {
    // The section header is written in mixed case, so every case also checks that the section name
    // is matched without regard to case.
    Write(std::string("[kadoro FOR windows]\ndrv_from=/\ndrv_to=/\ndir_from=") + cards_ +
          "\ndir_to=" + photos_ + "\n" + GetParam().keys);
    Settings expected = GetParam().saveState ? Saved(GetParam().scheme) : Settings{};
    expected.skipIdentical = GetParam().skipIdentical;
    EXPECT_EQ(ReadSettings(path_), expected);
}

// save_ini counts when it reads as a nonzero number in any of the integer forms; a word reads as
// unsaved. A format that is unreadable or out of range reads as 0. Key names match without regard
// to case, and skip_identical is kept only with the saved state.
INSTANTIATE_TEST_SUITE_P(
    Keys, SettingsReadTest,
    testing::Values(ReadCase{"NoSaveIni", "format=5\n", false, 0},
                    ReadCase{"SaveIniOne", "save_ini=1\nformat=5\n", true, 5},
                    ReadCase{"SaveIniTwo", "save_ini=2\n", true, 0},
                    ReadCase{"SaveIniHex", "save_ini=0x1\nformat=$A\n", true, 10},
                    ReadCase{"SaveIniWord", "save_ini=yes\nformat=5\n", false, 0},
                    ReadCase{"FormatUnreadable", "save_ini=1\nformat=five\n", true, 0},
                    ReadCase{"FormatOutOfRange", "save_ini=1\nformat=0x20\n", true, 0},
                    ReadCase{"FormatNegative", "save_ini=1\nformat=-1\n", true, 0},
                    ReadCase{"SkipIdenticalOne", "save_ini=1\nskip_identical=1\n", true, 0, true},
                    ReadCase{"SkipIdenticalHex", "save_ini=1\nSKIP_IDENTICAL=0x2\n", true, 0, true},
                    ReadCase{"SkipIdenticalWord", "save_ini=1\nskip_identical=yes\n", true, 0},
                    ReadCase{"SkipIdenticalWithoutSaveIni", "save_ini=0\nskip_identical=1\n", false,
                             0}),
    [](const auto& info) { return std::string(info.param.name); });

// The skip switch is written as 1 or 0 and switching it off again reads back as the plain saved
// state.
TEST_F(SettingsFileTest, TheSkipSwitchIsWrittenUnderItsOwnKeyWithTheSavedState) {
    Settings skipping = Saved(3);
    skipping.skipIdentical = true;
    ASSERT_TRUE(WriteSettings(path_, skipping));
    EXPECT_EQ(ReadText(path_),
              "[Kadoro for Windows]\nsave_ini=1\ndrv_from=/\ndrv_to=/\ndir_from=" + cards_ +
                  "\ndir_to=" + photos_ + "\nformat=3\nskip_identical=1\nto_jpeg=0\n");
    EXPECT_EQ(ReadSettings(path_), skipping);

    skipping.skipIdentical = false;
    ASSERT_TRUE(WriteSettings(path_, skipping));
    EXPECT_EQ(ReadSettings(path_), Saved(3)) << "switched off again";
}

TEST_F(SettingsFileTest, TheJpegSwitchIsWrittenUnderItsOwnKeyAndReadAsTheSkipSwitchIs) {
    Settings exporting = Saved(3);
    exporting.toJpeg = true;
    ASSERT_TRUE(WriteSettings(path_, exporting));
    EXPECT_EQ(ReadText(path_),
              "[Kadoro for Windows]\nsave_ini=1\ndrv_from=/\ndrv_to=/\ndir_from=" + cards_ +
                  "\ndir_to=" + photos_ + "\nformat=3\nskip_identical=0\nto_jpeg=1\n");
    EXPECT_EQ(ReadSettings(path_), exporting);

    // to_jpeg=1 is ignored when save_ini is 0, just as skip_identical is in the read cases.
    Write("[Kadoro for Windows]\nsave_ini=0\ndrv_from=/\nto_jpeg=1\n");
    EXPECT_EQ(ReadSettings(path_), Settings{}) << "not restored without save_ini";
    Write("[Kadoro for Windows]\nsave_ini=1\ndrv_from=/\nto_jpeg=yes\n");
    ASSERT_TRUE(ReadSettings(path_).has_value());
    EXPECT_FALSE(ReadSettings(path_)->toJpeg) << "an unreadable value is off";
}

// No readable source drive means no saved state: a missing key, a drv_from of 0, the keys under
// another section, or an empty file.
TEST_F(SettingsFileTest, NoSourceDriveMeansNothingWasSaved) {
    for (const char* text : {"[Kadoro for Windows]\nsave_ini=1\nformat=4\n",
                             "[Kadoro for Windows]\nsave_ini=1\ndrv_from=0\ndir_from=/\n",
                             "[Another section]\nsave_ini=1\ndrv_from=/\n", ""}) {
        Write(text);
        EXPECT_EQ(ReadSettings(path_), std::nullopt) << text;
    }
}

// A missing drv_to reads as no destination drive, while an empty one reads as an empty string.
TEST_F(SettingsFileTest, AMissingDestinationDriveIsReadAsAbsentAndWrittenSo) {
    Write("[Kadoro for Windows]\nsave_ini=1\ndrv_from=/\ndir_from=" + cards_ +
          "\ndir_to=" + photos_ + "\nformat=4\n");
    Settings withoutDrive = Saved(4);
    withoutDrive.destinationDrive.reset();
    EXPECT_EQ(ReadSettings(path_), withoutDrive);

    Write("[Kadoro for Windows]\nsave_ini=1\ndrv_from=/\ndrv_to=\n");
    const std::optional<Settings> emptyDrive = ReadSettings(path_);
    ASSERT_TRUE(emptyDrive.has_value());
    EXPECT_EQ(emptyDrive->destinationDrive, std::optional<std::string>(""))
        << "an empty value is a value";

    // Writing a state without a destination drive over one with it removes the drv_to line instead
    // of leaving the old value.
    ASSERT_TRUE(WriteSettings(path_, Saved(4)));
    ASSERT_TRUE(WriteSettings(path_, withoutDrive));
    EXPECT_EQ(ReadText(path_), "[Kadoro for Windows]\nsave_ini=1\ndrv_from=/\ndir_from=" + cards_ +
                                   "\ndir_to=" + photos_ +
                                   "\nformat=4\nskip_identical=0\nto_jpeg=0\n");
    EXPECT_EQ(ReadSettings(path_), withoutDrive);
}

// A folder in the file's place, or a file above the size limit, reads as nothing saved.
TEST_F(SettingsFileTest, AFolderUnderTheNameOrAFileOverOneMebibyteIsNoSettingsFile) {
    std::filesystem::create_directories(path_);
    EXPECT_EQ(ReadSettings(path_), std::nullopt) << "a folder";
    std::filesystem::remove(path_);

    // The saved state, then a comment line that brings the file to the size asked for.
    const std::string keys =
        "[Kadoro for Windows]\nsave_ini=1\ndrv_from=/\ndrv_to=/\ndir_from=" + cards_ +
        "\ndir_to=" + photos_ + "\nformat=3\n";
    // The size is keys, one semicolon, size minus keys minus 2 x's and a newline: with 300 bytes
    // of keys and a size of 1048576, that is 300 + 1 + 1048274 + 1 bytes.
    const auto fileOfSize = [&](std::size_t size) {
        return keys + ";" + std::string(size - keys.size() - 2, 'x') + "\n";
    };
    constexpr std::size_t kMebibyte = 1 << 20;
    Write(fileOfSize(kMebibyte));
    ASSERT_EQ(std::filesystem::file_size(path_), kMebibyte);
    EXPECT_EQ(ReadSettings(path_), Saved(3)) << "one mebibyte is still read";
    Write(fileOfSize(kMebibyte + 1));
    ASSERT_EQ(std::filesystem::file_size(path_), kMebibyte + 1);
    EXPECT_EQ(ReadSettings(path_), std::nullopt) << "one byte more is not";
}

// A write that fails leaves the folder in place, and the parent folder holds only that entry
// afterwards.
TEST_F(SettingsFileTest, AFileThatCannotBeWrittenStaysAsItWas) {
    std::filesystem::create_directories(path_);  // a folder where the file should be
    EXPECT_FALSE(WriteSettings(path_, Saved(0)));
    EXPECT_TRUE(std::filesystem::is_directory(path_));
    EXPECT_EQ(test::FolderEntries(std::filesystem::path(path_).parent_path()), Lines{"KADORO.INI"})
        << "no temporary left behind";
}

// Whole text only: a trailing space, a bare 0x prefix, or a value too large for an int gives none.
TEST(SettingsIntegerTest, DecimalAndTheTwoHexadecimalForms) {
    const std::vector<std::pair<std::string, std::optional<int>>> cases = {
        {"7", 7},
        {"-3", -3},
        {"0x1F", 31},
        {"0X1f", 31},
        {"$a", 10},
        {"", std::nullopt},
        {"yes", std::nullopt},
        {"1 ", std::nullopt},
        {"0x", std::nullopt},
        {"99999999999", std::nullopt}};
    for (const auto& [text, value] : cases) {
        EXPECT_EQ(ReadSettingsInteger(text), value) << "'" << text << "'";
    }
}

// Sets an environment variable (nullptr: unsets it) and puts the old value back when it goes.
class ScopedEnv {
public:
    // The old value is copied, since the string getenv returns may change once the variable is set
    // again.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        Set(value);
    }
    // Puts the old value back, or unsets the variable when it had none.
    ~ScopedEnv() { Set(old_ ? old_->c_str() : nullptr); }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    void Set(const char* value) {
        if (value) {
            setenv(name_, value, 1);
        } else {
            unsetenv(name_);
        }
    }
    // Kept as a pointer, so the name passed in must outlive the object; the tests pass string
    // literals.
    const char* name_;
    std::optional<std::string> old_;
};

// An empty XDG_CONFIG_HOME counts as unset, and with no usable HOME either the path is relative to
// the current folder.
TEST(SettingsPathTest, FollowsXdgConfigHomeThenHome) {
    struct Case {
        const char* xdg_config_home;
        const char* home;
        std::string path;
    };
    const Case cases[] = {{"/somewhere", "/home/user", "/somewhere/kadoro/KADORO.INI"},
                          {"/somewhere", nullptr, "/somewhere/kadoro/KADORO.INI"},
                          {"", "/home/user", "/home/user/.config/kadoro/KADORO.INI"},
                          {nullptr, "/home/user", "/home/user/.config/kadoro/KADORO.INI"},
                          {nullptr, "", "./kadoro/KADORO.INI"},
                          {nullptr, nullptr, "./kadoro/KADORO.INI"}};
    for (const Case& c : cases) {
        // Both variables are set anew for each case and restored, HOME first, when the loop body
        // ends.
        ScopedEnv config("XDG_CONFIG_HOME", c.xdg_config_home);
        ScopedEnv home("HOME", c.home);
        EXPECT_EQ(SettingsFilePath(), c.path)
            << "XDG_CONFIG_HOME=" << (c.xdg_config_home ? c.xdg_config_home : "(unset)")
            << " HOME=" << (c.home ? c.home : "(unset)");
    }
}

}  // namespace
}  // namespace kadoro
