// SPDX-License-Identifier: GPL-3.0-or-later
// The folder panel on the real window: drives, folder lists, the file list, new folders and swap.
#include "folders/folder_panel.h"

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QSignalSpy>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <memory>

#include "common/system_texts.h"
#include "folders/source_file_list.h"
#include "forms/form1.h"
#include "gui/message_box_doubles.h"
#include "support/small_disk.h"
#include "support/temp_folder.h"
#include "viewer/file_list_follower.h"
#include "viewer/viewer_state.h"

namespace kadoro {
namespace {

using test::SmallDisk;
using test::TempFolder;
using Names = std::vector<std::string>;

// Writes one byte so each made file is non-empty; an existing file at the path is truncated and
// rewritten.
void MakeFile(const std::string& path) {
    std::ofstream(path) << "x";
}

// Names are joined to the folder with a single "/", so the folder is passed without a trailing
// separator.
void MakeFiles(const std::string& folder, const Names& names) {
    for (const std::string& name : names)
        MakeFile(folder + "/" + name);
}

// Collects item texts from row from to the end; a from at or past count() gives an empty list.
Names Texts(const QListWidget& list, int from = 0) {
    Names texts;
    for (int row = from; row < list.count(); ++row)
        texts.push_back(list.item(row)->text().toStdString());
    return texts;
}

// The sub-folders a folder list shows: the items after its current folder.
Names SubFolderTexts(const QListWidget& list) {
    // With no current item Qt returns -1 for currentRow(), so the whole list is returned from row
    // 0.
    return Texts(list, list.currentRow() + 1);
}

// Fills the %1 of a message format with the folder, the way a panel message is expected to read;
// for example, a format "not found: %1" and the folder "/t/a" give "not found: /t/a".
std::string FolderMessage(const char* format, const std::string& folder) {
    return QString::fromUtf8(format).arg(QString::fromStdString(folder)).toStdString();
}

// Runs the code in its scope without root's right to read every folder, so that folders with no
// read permission behave for the panel as they do for users.
class WithoutRootRights {
public:
    // Only a process already running as root switches its effective user; for any other user the
    // scope does nothing, so the tests behave the same either way. A failed switch is recorded as
    // a test failure, but the scope still runs.
    WithoutRootRights() : wasRoot_(::geteuid() == 0) {
        if (wasRoot_ && ::seteuid(65534) != 0) ADD_FAILURE() << "seteuid failed";
    }
    // Root rights come back when the scope ends, so later steps such as restoring a mode with
    // chmod or unmounting still run as root.
    ~WithoutRootRights() {
        if (wasRoot_ && ::seteuid(0) != 0) ADD_FAILURE() << "seteuid back failed";
    }

private:
    bool wasRoot_;
};

class FolderPanelTest : public testing::Test {
protected:
    // The panel and the file list are dropped before the form they watch. The final check fails a
    // test that leaves any window or message box open.
    void TearDown() override {
        panel.reset();
        files.reset();
        form.reset();
        EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty());
    }

    // Builds the window with its panel; volumes mounted before this are in the drive boxes.
    void Open() {
        panel.reset();  // the panel and the list watch the form's controls: they go first
        files.reset();
        form = std::make_unique<TForm1>();
        // The file list wraps the form's source list and starts on the standard mask; the panel
        // gets the recording boxes, so every message a test triggers lands in boxes.texts.
        files = std::make_unique<SourceFileList>(*form->sourceFileList(), texts::kStartMask);
        panel = std::make_unique<FolderPanel>(*form, *files, boxes);
        // Ties the viewer state to the file list; the tests then read state.position() to see
        // whether a refill or a move of the current file reset it.
        FollowFileList(state, *files);
    }

    // Opens the window with the source on source and the destination on destination.
    void OpenOn(const std::string& source, const std::string& destination) {
        Open();
        // An ASSERT inside a void helper only returns from the helper, so a failed set leaves the
        // test running on whatever folders it had.
        ASSERT_TRUE(panel->SetSourceFolder(source));
        ASSERT_TRUE(panel->SetDestinationFolder(destination));
        ASSERT_TRUE(boxes.texts.empty());
    }

    // Skips the test where no tmpfs can be mounted; the caller returns when IsSkipped().
    void MountDisk() {
        // The disk is mounted on "disk" under the temporary folder, with 1 << 20, that is 1048576,
        // as its size argument; tests find its root with temp.Join("disk").
        disk = std::make_unique<SmallDisk>(temp.Join("disk"), 1 << 20);
        // GTEST_SKIP here only leaves this helper, which is why each caller must return at once
        // when IsSkipped() is true.
        if (!disk->mounted()) GTEST_SKIP() << "mounting a tmpfs needs root";
    }

    void Activate(QListWidget& list, const std::string& text) {
        // An exact match must be unique; with no match or with two, the helper stops before
        // pressing Return on the wrong item.
        const auto found = list.findItems(QString::fromStdString(text), Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << text;
        list.setCurrentItem(found.front());
        QTest::keyClick(&list, Qt::Key_Return);
    }

    void CreateFolder(const std::string& name) {
        // The box is checked first because the name edit and the create button are disabled until
        // it is.
        form->newFolderBox()->setChecked(true);
        form->newFolderNameEdit()->setText(QString::fromStdString(name));
        form->createFolderButton()->click();
    }

    // Members are destroyed in reverse order, so the disk is unmounted before the temporary folder
    // that holds its mount point is removed.
    TempFolder temp;
    std::unique_ptr<SmallDisk> disk;
    RecordingMessageBoxes boxes;
    std::unique_ptr<TForm1> form;
    std::unique_ptr<SourceFileList> files;
    std::unique_ptr<FolderPanel> panel;
    ViewerState state;
};

TEST_F(FolderPanelTest, StartsWithBothPairsOnTheProcessFolder) {
    // The panel starts on the process's current folder. The previous folder is restored right
    // after Open, so later tests and the temporary folder's removal do not run from inside it.
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(temp.path());
    Open();
    std::filesystem::current_path(previous);
    EXPECT_EQ(panel->SourceFolder(), temp.path());
    EXPECT_EQ(panel->DestinationFolder(), temp.path());
    EXPECT_EQ(form->sourceDriveBox()->currentText().toStdString(), panel->SourceDrive());
    const QListWidget& folders = *form->sourceFolderList();
    // Item 0 of a folder list is the drive; the current item further down is the folder itself.
    EXPECT_EQ(folders.item(0)->text().toStdString(), panel->SourceDrive());
    EXPECT_EQ(folders.currentItem()->text().toStdString(),
              std::filesystem::path(temp.path()).filename().string());
    // The new folder controls start disabled until the new folder box is checked.
    EXPECT_FALSE(form->newFolderNameEdit()->isEnabled());
    EXPECT_FALSE(form->createFolderButton()->isEnabled());
    EXPECT_TRUE(boxes.texts.empty());
}

TEST_F(FolderPanelTest, FolderListShowsThePathDownToTheFolderThenItsVisibleSubFolders) {
    const std::string folder = temp.MakeFolder("photos");
    // Sub-folders are listed sorted ignoring case ("A", "b", "c d"); the dot-folder, the plain
    // files and the symlink's target are not listed, but a symlink to a folder is listed under its
    // own name.
    for (const char* name : {"b", "A", "c d", ".hidden"})
        temp.MakeFolder(std::string("photos/") + name);
    MakeFiles(folder, {"a.JPG", "e"});
    std::filesystem::create_directory_symlink(temp.path(), folder + "/link");
    OpenOn(folder, folder);

    for (const QListWidget* list : {form->sourceFolderList(), form->destinationFolderList()}) {
        EXPECT_EQ(SubFolderTexts(*list), (Names{"A", "b", "c d", "link"}));
        const Names chain = Texts(*list);
        // At least two rows must sit above "photos": the drive and the temporary folder, which is
        // its parent.
        ASSERT_GE(list->currentRow(), 2);
        EXPECT_EQ(chain[std::size_t(list->currentRow())], "photos");
        EXPECT_EQ(chain[std::size_t(list->currentRow()) - 1],
                  std::filesystem::path(temp.path()).filename().string());
    }
}

struct EnterCase {
    const char* name;
    const char* item;      // the folder list item entered; "@" for the temporary folder
    const char* expected;  // the folder then current, under the temporary folder
    bool doubleClick;
    // Makes failure output name the case rather than dump the struct's bytes.
    friend void PrintTo(const EnterCase& c, std::ostream* os) { *os << c.name; }
};

class EnterFolderTest : public FolderPanelTest, public testing::WithParamInterface<EnterCase> {};

TEST_P(EnterFolderTest, MovesBothPairsAndTheFileList) {
    const EnterCase& c = GetParam();
    const std::string start = temp.MakeFolder("a");
    temp.MakeFolder("a/sub");
    MakeFiles(temp.path(), {"top.jpg"});
    MakeFiles(start, {"mid.jpg"});
    MakeFiles(temp.Join("a/sub"), {"low.jpg"});
    // Each of the three levels holds exactly one .jpg, so a file count of 1 confirms the list was
    // reread for the folder entered, not kept.
    OpenOn(start, start);
    // Moving the viewer off its start position first lets the test see entering a folder set it to
    // Restart.
    state.MoveTo(0);
    // The window is shown so the mouse clicks for the double-click case hit a laid-out, visible
    // viewport.
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));

    const std::string item = std::string(c.item) == "@"
                                 ? std::filesystem::path(temp.path()).filename().string()
                                 : c.item;
    for (QListWidget* list : {form->sourceFolderList(), form->destinationFolderList()}) {
        if (c.doubleClick) {
            const auto found = list->findItems(QString::fromStdString(item), Qt::MatchExactly);
            ASSERT_EQ(found.size(), 1);
            // The item is scrolled into view first, so its rect lies inside the viewport and the
            // click lands on it.
            list->scrollToItem(found.front());
            // A view takes a double click on the item its last press hit.
            const QPoint where = list->visualItemRect(found.front()).center();
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, where);
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, where);
        } else {
            Activate(*list, item);
        }
    }
    const std::string expected =
        std::string(c.expected).empty() ? temp.path() : temp.Join(c.expected);
    EXPECT_EQ(panel->SourceFolder(), expected);
    EXPECT_EQ(panel->DestinationFolder(), expected);
    EXPECT_EQ(state.position(), ViewerState::Position::Restart);
    EXPECT_EQ(form->sourceFileList()->count(), 1);
    EXPECT_TRUE(boxes.texts.empty());
}

INSTANTIATE_TEST_SUITE_P(FolderLists, EnterFolderTest,
                         testing::Values(EnterCase{"EnterOnSubFolder", "sub", "a/sub", false},
                                         EnterCase{"DoubleClickOnSubFolder", "sub", "a/sub", true},
                                         EnterCase{"EnterOnParent", "@", "", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FolderPanelTest, FileListShowsMatchingVisibleFilesSortedIgnoringCase) {
    // Among the names are a folder whose name ends in .JPG, a hidden file, a .txt file and a name
    // with a 0xFF byte, which is not valid UTF-8; only visible files matching the mask, compared
    // ignoring case, are expected.
    MakeFiles(temp.path(), {"b.jpg", "A.J6I", "c.rel", "C.JPG", ".h.jpg", "d.txt", "\xff.jpg"});
    temp.MakeFolder("e.JPG");
    OpenOn(temp.path(), temp.path());

    Names names;
    for (int row = 0; row < form->sourceFileList()->count(); ++row)
        names.push_back(files->NameAt(row));
    // Ignoring case puts "C.JPG" before "c.rel" and "A.J6I" first; the 0xFF name sorts after every
    // letter.
    EXPECT_EQ(names, (Names{"A.J6I", "b.jpg", "C.JPG", "c.rel", "\xff.jpg"}));
    EXPECT_EQ(form->sourceFileList()->selectionMode(), QAbstractItemView::ExtendedSelection);
}

TEST_F(FolderPanelTest, MaskSwitchListsTheViewerKindsAndBack) {
    MakeFiles(temp.path(), {"a.REL", "b.JPG", "c.J6I", "d.BMP", "e.gif", "f.TIF", "g.MAG", "h.PIC",
                            "i.Q0", "j.Q4", "k.CAM", "l.txt", "m.PNG"});
    OpenOn(temp.path(), temp.path());
    // The standard mask lists only REL, JPG and J6I files.
    const Names standard{"a.REL", "b.JPG", "c.J6I"};
    EXPECT_EQ(Texts(*form->sourceFileList()), standard);

    // With every file selected and the viewer moved to 2, the switch must leave nothing selected
    // and reset the viewer to Restart.
    form->sourceFileList()->selectAll();
    state.MoveTo(2);
    form->viewerFilesBox()->setChecked(true);
    // The viewer mask drops REL, .txt and .PNG and adds the other viewer kinds, matched ignoring
    // case.
    EXPECT_EQ(Texts(*form->sourceFileList()), (Names{"b.JPG", "c.J6I", "d.BMP", "e.gif", "f.TIF",
                                                     "g.MAG", "h.PIC", "i.Q0", "j.Q4", "k.CAM"}));
    EXPECT_TRUE(form->sourceFileList()->selectedItems().isEmpty());
    EXPECT_EQ(state.position(), ViewerState::Position::Restart);

    state.MoveTo(2);
    form->viewerFilesBox()->setChecked(false);
    EXPECT_EQ(Texts(*form->sourceFileList()), standard);
    EXPECT_EQ(state.position(), ViewerState::Position::Restart);
    EXPECT_TRUE(boxes.texts.empty());
}

TEST_F(FolderPanelTest,
       TheViewerPositionIsResetByMovingTheCurrentFileOrRefillingNotBySelectingAll) {
    MakeFiles(temp.path(), {"a.jpg", "b.jpg", "c.jpg"});
    OpenOn(temp.path(), temp.path());
    form->sourceFileList()->setCurrentRow(0);
    state.MoveTo(2);
    // Selecting and clearing leaves the current row where it was, so the viewer keeps index 2.
    form->sourceFileList()->selectAll();
    form->sourceFileList()->clearSelection();
    EXPECT_EQ(state.positionIndex(), 2);
    QTest::keyClick(form->sourceFileList(), Qt::Key_Down);
    EXPECT_EQ(form->sourceFileList()->currentRow(), 1);
    // Moving the current file gives Unset, while a refill gives Restart; the test keeps these two
    // resets apart.
    EXPECT_EQ(state.position(), ViewerState::Position::Unset);

    state.MoveTo(2);
    panel->RereadFileList();
    EXPECT_EQ(state.position(), ViewerState::Position::Restart);
}

TEST_F(FolderPanelTest, RereadListsNewFilesAndKeepsNothingSelected) {
    MakeFiles(temp.path(), {"a.jpg"});
    OpenOn(temp.path(), temp.path());
    // After the reread adds b.jpg, the earlier select-all must not survive onto either row.
    form->sourceFileList()->selectAll();
    MakeFiles(temp.path(), {"b.jpg"});
    panel->RereadFileList();
    EXPECT_EQ(Texts(*form->sourceFileList()), (Names{"a.jpg", "b.jpg"}));
    EXPECT_TRUE(form->sourceFileList()->selectedItems().isEmpty());
}

TEST_F(FolderPanelTest, SettingAFolderThatCannotBeEnteredChangesNothingAndSaysNothing) {
    const std::string folder = temp.MakeFolder("a");
    MakeFiles(temp.path(), {"file"});
    OpenOn(folder, folder);
    for (const std::string& bad :
         {temp.Join("missing"), temp.Join("file"), std::string("a"), std::string()}) {
        EXPECT_FALSE(panel->SetSourceFolder(bad)) << bad;
        EXPECT_FALSE(panel->SetDestinationFolder(bad)) << bad;
    }
    EXPECT_EQ(panel->SourceFolder(), folder);
    EXPECT_EQ(panel->DestinationFolder(), folder);
    // A trailing "/" is accepted and stored without it.
    EXPECT_TRUE(panel->SetSourceFolder(folder + "/"));
    EXPECT_EQ(panel->SourceFolder(), folder);
    EXPECT_TRUE(boxes.texts.empty());
}

struct NewFolderCase {
    const char* name;
    const char* destination;  // under the temporary folder; "/" for the root
    const char*
        typed;  // the new folder name's text; "@" stands for the temporary folder without its "/"
    const char* created;  // the new destination under the temporary folder; "" when refused
    friend void PrintTo(const NewFolderCase& c, std::ostream* os) { *os << c.name; }
};

class NewFolderTest : public FolderPanelTest, public testing::WithParamInterface<NewFolderCase> {};

TEST_P(NewFolderTest, CreatesTheFolderOrRefuses) {
    const NewFolderCase& c = GetParam();
    temp.MakeFolder("dest/old");
    const std::string destination =
        std::string(c.destination) == "/" ? "/" : temp.Join(c.destination);
    OpenOn(temp.path(), destination);
    std::string typed = c.typed;
    if (const auto at = typed.find('@'); at != std::string::npos) {
        // Only the first "@" is replaced, by the temporary path without its leading "/"; for a
        // temporary folder /t/x, "@/dest/new" becomes "t/x/dest/new", which joined to the root
        // must give /t/x/dest/new with no doubled separator.
        typed.replace(at, 1, temp.path().substr(1));
    }
    CreateFolder(typed);

    // The typed name stays in the edit whether the folder is made or refused.
    EXPECT_EQ(form->newFolderNameEdit()->text().toStdString(), typed);
    if (std::string(c.created).empty()) {
        // A refusal shows exactly one kCannotMakeFolder message and leaves the controls enabled,
        // so the name can be corrected and tried again.
        EXPECT_EQ(boxes.texts, Names{texts::kCannotMakeFolder});
        EXPECT_EQ(panel->DestinationFolder(), destination);
        EXPECT_TRUE(form->newFolderBox()->isChecked());
        EXPECT_TRUE(form->newFolderNameEdit()->isEnabled());
        EXPECT_TRUE(form->createFolderButton()->isEnabled());
    } else {
        EXPECT_TRUE(boxes.texts.empty());
        // On success the destination moves into the new folder, the destination list shows it as
        // current, and the new folder controls go back to their disabled start state.
        EXPECT_EQ(panel->DestinationFolder(), temp.Join(c.created));
        EXPECT_TRUE(std::filesystem::is_directory(temp.Join(c.created)));
        EXPECT_EQ(form->destinationFolderList()->currentItem()->text().toStdString(),
                  std::filesystem::path(c.created).filename().string());
        EXPECT_FALSE(form->newFolderBox()->isChecked());
        EXPECT_FALSE(form->newFolderNameEdit()->isEnabled());
        EXPECT_FALSE(form->createFolderButton()->isEnabled());
    }
    EXPECT_EQ(panel->SourceFolder(), temp.path());
}

INSTANTIATE_TEST_SUITE_P(CreateFolderButton, NewFolderTest,
                         testing::Values(NewFolderCase{"NewName", "dest", "new", "dest/new"},
                                         NewFolderCase{"JapaneseNameWithSpaces", "dest", " 新しい ",
                                                       "dest/ 新しい "},
                                         NewFolderCase{"AtTheRootWithoutDoubledSeparator", "/",
                                                       "@/dest/new", "dest/new"},
                                         NewFolderCase{"ExistingName", "dest", "old", ""},
                                         NewFolderCase{"ExistingNameAtTheRoot", "/", "tmp", ""},
                                         NewFolderCase{"EmptyName", "dest", "", ""},
                                         NewFolderCase{"MissingParent", "dest", "none/new", ""}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FolderPanelTest, EnterInEdit1CreatesTheFolderAndNothingElseSeesTheKey) {
    const std::string destination = temp.MakeFolder("dest");
    OpenOn(temp.path(), destination);
    form->newFolderBox()->setChecked(true);
    EXPECT_TRUE(form->newFolderNameEdit()->isEnabled());
    EXPECT_TRUE(form->createFolderButton()->isEnabled());
    form->newFolderNameEdit()->setText(QStringLiteral("new"));
    // Zero returnPressed signals show that the form takes the Return key itself before the line
    // edit can pass it on.
    QSignalSpy returnPressed(form->newFolderNameEdit(), &QLineEdit::returnPressed);
    QTest::keyClick(form->newFolderNameEdit(), Qt::Key_Return);
    EXPECT_EQ(panel->DestinationFolder(), destination + "/new");
    EXPECT_EQ(returnPressed.count(), 0);
    EXPECT_FALSE(form->newFolderBox()->isChecked());
    EXPECT_TRUE(boxes.texts.empty());
}

TEST_F(FolderPanelTest, NewFolderWhileBothPairsShareTheFolderShowsInTheSourceList) {
    MakeFiles(temp.path(), {"a.jpg"});
    OpenOn(temp.path(), temp.path());
    // The viewer position is moved first so the test can see that making the folder rereads the
    // source file list.
    state.MoveTo(0);
    CreateFolder("new");
    EXPECT_EQ(panel->DestinationFolder(), temp.Join("new"));
    EXPECT_EQ(panel->SourceFolder(), temp.path());
    // The new folder is made in the folder both pairs share, so the source folder list shows it
    // without the source moving.
    EXPECT_EQ(SubFolderTexts(*form->sourceFolderList()), Names{"new"});
    EXPECT_EQ(Texts(*form->sourceFileList()), Names{"a.jpg"});
    EXPECT_EQ(state.position(), ViewerState::Position::Restart);
}

TEST_F(FolderPanelTest, SwapExchangesFoldersAndDrives) {
    MountDisk();
    if (IsSkipped()) return;
    const std::string onDisk = temp.MakeFolder("disk/in");
    MakeFiles(onDisk, {"card.jpg"});
    const std::string local = temp.MakeFolder("local");
    MakeFiles(local, {"local.jpg"});
    OpenOn(onDisk, local);
    const std::string diskRoot = temp.Join("disk");
    // The destination's drive is read from the panel, not assumed, since the local folder's volume
    // depends on the system.
    const std::string localRoot = panel->DestinationDrive();
    ASSERT_EQ(panel->SourceDrive(), diskRoot);
    state.MoveTo(0);

    form->swapFoldersButton()->click();
    EXPECT_EQ(panel->SourceFolder(), local);
    EXPECT_EQ(panel->DestinationFolder(), onDisk);
    EXPECT_EQ(panel->SourceDrive(), localRoot);
    EXPECT_EQ(panel->DestinationDrive(), diskRoot);
    // The drive box shows the swapped drive as well as the panel reporting it.
    EXPECT_EQ(form->destinationDriveBox()->currentText().toStdString(), diskRoot);
    // The source file list now shows the local folder's files, and the reread resets the viewer.
    EXPECT_EQ(Texts(*form->sourceFileList()), Names{"local.jpg"});
    EXPECT_EQ(state.position(), ViewerState::Position::Restart);
    EXPECT_TRUE(boxes.texts.empty());
}

TEST_F(FolderPanelTest, SwapOfEqualFoldersChangesNothing) {
    MakeFiles(temp.path(), {"a.jpg"});
    OpenOn(temp.path(), temp.path());
    form->swapFoldersButton()->click();
    EXPECT_EQ(panel->SourceFolder(), temp.path());
    EXPECT_EQ(panel->DestinationFolder(), temp.path());
    // With equal folders, the file list keeps its single file and no message appears.
    EXPECT_EQ(Texts(*form->sourceFileList()), Names{"a.jpg"});
    EXPECT_TRUE(boxes.texts.empty());
}

TEST_F(FolderPanelTest, DriveChangeGoesToTheVolumesKeptFolder) {
    MountDisk();
    if (IsSkipped()) return;
    const std::string onDisk = temp.MakeFolder("disk/in");
    MakeFiles(onDisk, {"card.jpg"});
    const std::string local = temp.MakeFolder("local");
    OpenOn(local, local);
    const std::string localRoot = panel->SourceDrive();
    const std::string diskRoot = temp.Join("disk");
    // Both volumes must be listed in the box; "/" is expected to be among them.
    ASSERT_GE(form->sourceDriveBox()->findText(QString::fromStdString(diskRoot)), 0);
    ASSERT_GE(form->sourceDriveBox()->findText(QStringLiteral("/")), 0);

    // A volume not visited yet opens at its root.
    EXPECT_TRUE(panel->SetSourceDrive(diskRoot));
    EXPECT_EQ(panel->SourceFolder(), diskRoot);
    // At the disk's root the only sub-folder is "in".
    EXPECT_EQ(SubFolderTexts(*form->sourceFolderList()), Names{"in"});
    // Each volume keeps its folder, for both pairs.
    ASSERT_TRUE(panel->SetSourceFolder(onDisk));
    EXPECT_TRUE(panel->SetSourceDrive(localRoot));
    EXPECT_EQ(panel->SourceFolder(), local);
    // Picking the disk in the destination box goes to the folder the source last used there, so
    // the kept folder is per volume, not per pair.
    form->destinationDriveBox()->setCurrentIndex(
        form->destinationDriveBox()->findText(QString::fromStdString(diskRoot)));
    EXPECT_EQ(panel->DestinationFolder(), onDisk);
    // A kept folder that has gone gives way to its nearest parent on the volume.
    const std::string deeper = temp.MakeFolder("disk/in/deeper");
    ASSERT_TRUE(panel->SetSourceFolder(deeper));
    ASSERT_TRUE(panel->SetSourceDrive(localRoot));
    // The kept folder is removed only after leaving the volume, so the panel finds it gone when it
    // comes back.
    std::filesystem::remove(deeper);
    EXPECT_TRUE(panel->SetSourceDrive(diskRoot));
    EXPECT_EQ(panel->SourceFolder(), onDisk);
    EXPECT_TRUE(boxes.texts.empty());
}

TEST_F(FolderPanelTest, DriveBoxListsAVolumeMountedAfterStartWhenItIsUsed) {
    Open();
    const QString root = QString::fromStdString(temp.Join("disk"));
    // The disk is not mounted yet at Open, so the box cannot list it.
    EXPECT_LT(form->destinationDriveBox()->findText(root), 0);
    MountDisk();
    if (IsSkipped()) return;
    // Any key press on the box makes it reread the mounted volumes, and both boxes gain the new
    // one.
    QTest::keyClick(form->destinationDriveBox(), Qt::Key_Shift);
    EXPECT_GE(form->destinationDriveBox()->findText(root), 0);
    EXPECT_GE(form->sourceDriveBox()->findText(root), 0);
    EXPECT_GE(form->destinationDriveBox()->findText(QStringLiteral("/")), 0);
}

TEST_F(FolderPanelTest, PickingTheCurrentDriveChangesNothing) {
    MakeFiles(temp.path(), {"a.jpg"});
    OpenOn(temp.path(), temp.path());
    // With every file selected and the viewer at 0, a refill would clear the selection and reset
    // the viewer; both are checked unchanged.
    form->sourceFileList()->selectAll();
    state.MoveTo(0);
    EXPECT_TRUE(panel->SetSourceDrive(panel->SourceDrive()));
    EXPECT_EQ(panel->SourceFolder(), temp.path());
    EXPECT_EQ(form->sourceFileList()->selectedItems().size(), 1);
    EXPECT_EQ(state.positionIndex(), 0);
}

struct InaccessibleCase {
    const char* name;
    bool unmount;  // else the volume's root loses every permission bit
    bool source;
    friend void PrintTo(const InaccessibleCase& c, std::ostream* os) { *os << c.name; }
};

class InaccessibleDriveTest : public FolderPanelTest,
                              public testing::WithParamInterface<InaccessibleCase> {};

TEST_P(InaccessibleDriveTest, ShowsTheMessageOnceAndKeepsThePair) {
    const InaccessibleCase& c = GetParam();
    MountDisk();
    if (IsSkipped()) return;
    // Only the volume itself is closed to the user, not the way to it.
    ASSERT_EQ(::chmod(temp.path().c_str(), 0755), 0);
    const std::string diskRoot = disk->path();
    const std::string local = temp.MakeFolder("local");
    MakeFiles(local, {"a.jpg"});
    OpenOn(local, local);
    const std::string localRoot = panel->SourceDrive();
    QComboBox& drives = c.source ? *form->sourceDriveBox() : *form->destinationDriveBox();
    const int diskIndex = drives.findText(QString::fromStdString(diskRoot));
    ASSERT_GE(diskIndex, 0);
    if (c.unmount) {
        // MNT_DETACH detaches the mount even while it is in use.
        ASSERT_EQ(::umount2(diskRoot.c_str(), MNT_DETACH), 0);
    } else {
        // Mode 0 only stops a user without root rights, which is why the switch below runs inside
        // WithoutRootRights.
        ASSERT_EQ(::chmod(diskRoot.c_str(), 0), 0);
    }
    form->sourceFileList()->selectAll();
    {
        const WithoutRootRights unprivileged;
        // Changing the box's index goes through the same path as a user's pick.
        drives.setCurrentIndex(diskIndex);
    }
    // Exactly one message: a failed switch must not show it again while the box is set back.
    EXPECT_EQ(boxes.texts, Names{texts::kDriveInaccessible});
    // The box returns to the drive the pair was on.
    EXPECT_EQ(drives.currentText().toStdString(), localRoot);
    EXPECT_EQ(panel->SourceFolder(), local);
    EXPECT_EQ(panel->DestinationFolder(), local);
    // The selection survives, so a failed switch does not refill the file list.
    EXPECT_EQ(form->sourceFileList()->selectedItems().size(), 1);
    // The disk's root gets its mode back so the temporary folder can be removed afterwards.
    if (!c.unmount) ::chmod(diskRoot.c_str(), 0755);
}

INSTANTIATE_TEST_SUITE_P(DriveBoxes, InaccessibleDriveTest,
                         testing::Values(InaccessibleCase{"UnmountedInTheSourceBox", true, true},
                                         InaccessibleCase{"UnmountedInTheDestinationBox", true,
                                                          false},
                                         InaccessibleCase{"UnreadableInTheSourceBox", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FolderPanelTest, SettingADriveThatIsNotMountedShowsTheMessage) {
    OpenOn(temp.path(), temp.path());
    // A path that is not a mounted volume is refused with the drive message, and the destination
    // stays where it was.
    EXPECT_FALSE(panel->SetDestinationDrive(temp.Join("nowhere")));
    EXPECT_EQ(boxes.texts, Names{texts::kDriveInaccessible});
    EXPECT_EQ(panel->DestinationFolder(), temp.path());
}

TEST_F(FolderPanelTest, ReadingAVanishedSourceFolderSaysSoAndShowsTheNearestParent) {
    const std::string gone = temp.MakeFolder("a/b");
    MakeFiles(gone, {"gone.jpg"});
    MakeFiles(temp.path(), {"top.jpg"});
    for (const bool byMaskSwitch : {false, true}) {
        SCOPED_TRACE(byMaskSwitch ? "mask switch" : "re-read");
        // Each pass opens a new window on the vanished folder; the pass ends by remaking it so the
        // second OpenOn can enter it again.
        OpenOn(gone, temp.path());
        std::filesystem::remove_all(temp.Join("a"));
        if (byMaskSwitch) {
            form->viewerFilesBox()->setChecked(true);
        } else {
            panel->RereadFileList();
        }
        // The message names the folder that vanished, filled in with FolderMessage.
        EXPECT_EQ(boxes.texts, Names{FolderMessage(texts::kFolderNotFound, gone)});
        // The panel falls back to the nearest folder that still exists, here the temporary folder,
        // and lists its top.jpg.
        EXPECT_EQ(panel->SourceFolder(), temp.path());
        EXPECT_EQ(Texts(*form->sourceFileList()), Names{"top.jpg"});
        boxes.texts.clear();
        temp.MakeFolder("a/b");
    }
}

TEST_F(FolderPanelTest, EnteringAFolderThatCannotBeReadSaysSoAndStays) {
    const std::string start = temp.MakeFolder("a");
    const std::string gone = temp.MakeFolder("a/gone");
    const std::string locked = temp.MakeFolder("a/locked");
    MakeFiles(start, {"a.jpg"});
    // The temporary folder is opened to mode 0755 so the unprivileged user can reach "a".
    ASSERT_EQ(::chmod(temp.path().c_str(), 0755), 0);
    ASSERT_EQ(::chmod(locked.c_str(), 0), 0);
    OpenOn(start, start);
    // "gone" is removed after the window opened, so the list still offers it.
    std::filesystem::remove(gone);

    Activate(*form->sourceFolderList(), "gone");
    {
        const WithoutRootRights unprivileged;
        Activate(*form->destinationFolderList(), "locked");
    }
    ASSERT_EQ(boxes.texts.size(), 2u);
    EXPECT_EQ(boxes.texts[0], FolderMessage(texts::kFolderNotFound, gone));
    // The unreadable message takes the folder as %1 and the system's error text as %2.
    EXPECT_EQ(boxes.texts[1], QString::fromUtf8(texts::kFolderUnreadable)
                                  .arg(QString::fromStdString(locked), "Permission denied")
                                  .toStdString());
    EXPECT_EQ(panel->SourceFolder(), start);
    EXPECT_EQ(panel->DestinationFolder(), start);
    // Failing to enter "gone" rereads the list, so only "locked" is left below "a".
    EXPECT_EQ(SubFolderTexts(*form->sourceFolderList()), Names{"locked"});
    EXPECT_EQ(Texts(*form->sourceFileList()), Names{"a.jpg"});
}

}  // namespace
}  // namespace kadoro
