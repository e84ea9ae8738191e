// SPDX-License-Identifier: GPL-3.0-or-later
// The settings in the window, on real folders: what a save of the window's state writes, what a
// restore sets in the panel and the controls, and the messages for folders that are gone or a
// file that cannot be written.
#include "app/settings_restore.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/settings_print.h"
#include "gui/message_box_doubles.h"
#include "platform/folder_listing.h"
#include "support/fixture_files.h"
#include "support/temp_folder.h"

namespace kadoro {
namespace {

using Lines = std::vector<std::string>;

// Two folder pairs on real folders. Any drive can be picked; every pair starts on the volume "/".
class FolderPairs : public SettingsPanel {
public:
    // Both sides start in the same folder and on the drive "/".
    explicit FolderPairs(const std::string& start) : folders_{start, start} {}
    // Index maps Source to 0 and any other side to 1.
    std::string Drive(PanelSide side) const override { return drives_[Index(side)]; }
    std::string Folder(PanelSide side) const override { return folders_[Index(side)]; }
    // Sets the drive only; the folder is left for EnterFolder.
    void PickDrive(PanelSide side, const std::string& root) override {
        drives_[Index(side)] = root;
    }
    // A folder that does not exist is refused and the old one kept; the fallback tests depend on
    // this false.
    bool EnterFolder(PanelSide side, const std::string& folder) override {
        if (!IsExistingFolder(folder)) return false;
        folders_[Index(side)] = folder;
        return true;
    }

private:
    static int Index(PanelSide side) { return side == PanelSide::Source ? 0 : 1; }
    std::string drives_[2] = {"/", "/"};
    std::string folders_[2];
};

// Reads the whole file as it is; a file that cannot be opened gives an empty string.
std::string ReadText(const std::string& path) {
    std::ostringstream text;
    text << std::ifstream(path).rdbuf();
    return text.str();
}

// Eleven entries, indexes 0 to 10, so schemes such as 7 and 9 can be selected.
void AddSchemes(QComboBox& box) {
    for (int scheme = 0; scheme < 11; ++scheme)
        box.addItem(QString::number(scheme));
}

class SettingsRestoreTest : public testing::Test {
protected:
    // Filled before any test sets an index, since a box with no items stays at index -1.
    SettingsRestoreTest() { AddSchemes(scheme_); }
    // Restores into the fixture's own panel and controls, with messages recorded in boxes_.
    void Restore(const Settings& settings) {
        RestoreSettings(settings, panel_, saveState_, scheme_, {skipIdentical_, toJpeg_}, boxes_,
                        nullptr);
    }
    // Saves what the panel and controls hold now to path_; false when the write failed.
    bool Save() {
        return SaveSettings(path_,
                            CurrentSettings(panel_, saveState_.isChecked(), scheme_.currentIndex(),
                                            {skipIdentical_, toJpeg_}),
                            boxes_, nullptr);
    }

    test::TempFolder folder_;
    std::string start_ = folder_.MakeFolder("start");
    std::string cards_ = folder_.MakeFolder("cards");
    std::string photos_ = folder_.MakeFolder("photos");
    std::string path_ = folder_.Join("config/kadoro/KADORO.INI");
    // Declared after start_, so start_ is already set when the panel is built.
    FolderPairs panel_{start_};
    QCheckBox saveState_;
    QComboBox scheme_;
    QCheckBox skipIdentical_;
    QCheckBox toJpeg_;
    RecordingMessageBoxes boxes_;
};

TEST_F(SettingsRestoreTest, ASavedStateComesBackAtTheNextStart) {
    saveState_.setChecked(true);
    panel_.EnterFolder(PanelSide::Source, cards_);
    panel_.EnterFolder(PanelSide::Destination, photos_);
    scheme_.setCurrentIndex(7);
    skipIdentical_.setChecked(true);
    toJpeg_.setChecked(true);
    // Fields left out of the designated initializer keep their defaults.
    const Settings current{.saveState = true,
                           .sourceDrive = "/",
                           .sourceFolder = cards_,
                           .destinationDrive = "/",
                           .destinationFolder = photos_,
                           .scheme = 7,
                           .skipIdentical = true,
                           .toJpeg = true};
    EXPECT_EQ(CurrentSettings(panel_, true, 7, {skipIdentical_, toJpeg_}), current);
    ASSERT_TRUE(Save());
    // One key per line, booleans written as 1 and the scheme as its index.
    EXPECT_EQ(ReadText(path_),
              "[Kadoro for Windows]\nsave_ini=1\ndrv_from=/\ndrv_to=/\ndir_from=" + cards_ +
                  "\ndir_to=" + photos_ + "\nformat=7\nskip_identical=1\nto_jpeg=1\n");

    // A fresh panel and fresh controls stand for the next start.
    FolderPairs next(start_);
    QCheckBox saveState;
    QComboBox scheme;
    QCheckBox skipIdentical;
    QCheckBox toJpeg;
    AddSchemes(scheme);
    // Reads back the file just written; it must give the same settings as were saved.
    const std::optional<Settings> saved = ReadSettings(path_);
    ASSERT_EQ(saved, current);
    RestoreSettings(*saved, next, saveState, scheme, {skipIdentical, toJpeg}, boxes_, nullptr);
    EXPECT_TRUE(saveState.isChecked());
    EXPECT_EQ(next.Folder(PanelSide::Source), cards_);
    EXPECT_EQ(next.Folder(PanelSide::Destination), photos_);
    EXPECT_EQ(scheme.currentIndex(), 7);
    EXPECT_TRUE(skipIdentical.isChecked());
    EXPECT_TRUE(toJpeg.isChecked());
    EXPECT_TRUE(boxes_.texts.empty());
}

TEST_F(SettingsRestoreTest, AnUncheckedStateRestoresOnlyTheSwitch) {
    saveState_.setChecked(true);
    scheme_.setCurrentIndex(3);
    // With saveState false only the switch is set; the drives, folders, scheme and check boxes are
    // not taken from here.
    Restore({.saveState = false,
             .sourceDrive = "/media/card",
             .sourceFolder = cards_,
             .destinationDrive = "/media/card",
             .destinationFolder = photos_,
             .scheme = 5,
             .skipIdentical = true});
    EXPECT_FALSE(saveState_.isChecked());
    EXPECT_FALSE(skipIdentical_.isChecked());
    // The scheme is read from the box, so the 3 set before the restore shows it was left alone.
    EXPECT_EQ(CurrentSettings(panel_, false, scheme_.currentIndex(), {skipIdentical_, toJpeg_}),
              (Settings{.saveState = false,
                        .sourceDrive = "/",
                        .sourceFolder = start_,
                        .destinationDrive = "/",
                        .destinationFolder = start_,
                        .scheme = 3}))
        << "drives, folders and scheme as they were";
    EXPECT_TRUE(boxes_.texts.empty());
}

TEST_F(SettingsRestoreTest, FoldersThatAreGoneGetTheirMessageAndTheirFallback) {
    // Never created, so entering it fails.
    const std::string gone = folder_.Join("gone");
    panel_.EnterFolder(PanelSide::Destination, photos_);
    // Both folders are gone: each gets its own message, the source's first.
    Restore({.saveState = true,
             .sourceDrive = "/",
             .sourceFolder = gone,
             .destinationDrive = "/",
             .destinationFolder = gone + "2",
             .scheme = 0});
    EXPECT_EQ(boxes_.texts, (Lines{"画像ﾌｫﾙﾀﾞ [" + gone + "] が見つかりません!",
                                   "保存ﾌｫﾙﾀﾞ [" + gone + "2] が見つかりません!"}));
    EXPECT_EQ(panel_.Folder(PanelSide::Source), start_) << "back where it started";
    // The destination had photos_, but falls back to where the source landed, start_.
    EXPECT_EQ(panel_.Folder(PanelSide::Destination), start_) << "the source folder, not its own";
}

TEST_F(SettingsRestoreTest, TheDrivesOfAPairThatIsGoneFallBackWithItsFolder) {
    // The destination's drive differs from the source's, showing that the fallback takes the
    // source's drive.
    panel_.PickDrive(PanelSide::Destination, "/mnt/other");
    Restore({.saveState = true,
             .sourceDrive = "/media/card",
             .sourceFolder = folder_.Join("gone"),
             .destinationDrive = "/media/disk",
             .destinationFolder = folder_.Join("gone2"),
             .scheme = 0});
    EXPECT_EQ(boxes_.texts, (Lines{"画像ﾌｫﾙﾀﾞ [" + folder_.Join("gone") + "] が見つかりません!",
                                   "保存ﾌｫﾙﾀﾞ [" + folder_.Join("gone2") + "] が見つかりません!"}));
    // Back on "/", not on the restored /media/card.
    EXPECT_EQ(panel_.Drive(PanelSide::Source), "/") << "the drive it started on";
    EXPECT_EQ(panel_.Drive(PanelSide::Destination), "/") << "the source's drive, not its own";
}

TEST_F(SettingsRestoreTest, ADestinationWithoutADriveTakesTheSourceDriveAsRestored) {
    // With no destination drive, restore gives it the source's drive, /media/card.
    Restore({.saveState = true,
             .sourceDrive = "/media/card",
             .sourceFolder = cards_,
             .destinationDrive = std::nullopt,
             .destinationFolder = photos_,
             .scheme = 9});
    EXPECT_EQ(CurrentSettings(panel_, saveState_.isChecked(), scheme_.currentIndex(),
                              {skipIdentical_, toJpeg_}),
              (Settings{.saveState = true,
                        .sourceDrive = "/media/card",
                        .sourceFolder = cards_,
                        .destinationDrive = "/media/card",
                        .destinationFolder = photos_,
                        .scheme = 9}));
    EXPECT_TRUE(boxes_.texts.empty());
}

TEST_F(SettingsRestoreTest, AFileThatCannotBeWrittenSaysSoAndStaysAsItWas) {
    // A folder at the file's path makes the write fail.
    std::filesystem::create_directories(path_);  // a folder where the file should be
    saveState_.setChecked(true);
    EXPECT_FALSE(Save());
    EXPECT_EQ(boxes_.texts, Lines{path_ + " に書き込めません"});
    EXPECT_TRUE(std::filesystem::is_directory(path_));
    EXPECT_EQ(test::FolderEntries(std::filesystem::path(path_).parent_path()), Lines{"KADORO.INI"})
        << "no temporary left behind";
}

}  // namespace
}  // namespace kadoro
