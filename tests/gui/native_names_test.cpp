// SPDX-License-Identifier: GPL-3.0-or-later
// Shift-JIS file and folder names from old cards, on real files in the real window: the lists
// and the log show them decoded, and every file operation works on their real bytes.
#include <gtest/gtest.h>

#include <QListWidget>
#include <QTest>

#include <memory>

#include "folders/folder_panel.h"
#include "gui/two_folder_window_test.h"
#include "support/fixture_files.h"
#include "support/j6i_fixture.h"

namespace kadoro {
namespace {

using Answer = MessageBoxes::DeleteAnswer;

// 撮影.JPG (shooting), 撮影.J6I and the folder 写真 (photographs), in code page 932.
const std::string kShotJpg = "\x8E\x42\x89\x65.JPG";
// The same stem with the J6I extension, for the report and conversion test.
const std::string kShotJ6i = "\x8E\x42\x89\x65.J6I";
const std::string kPhotosFolder = "\x8E\xCA\x90\x5E";
// Arbitrary bytes, compared after a copy or a move to show the content arrived unchanged.
const test::Bytes kContent = {'J', 'P', 'E', 'G', 0, 1, 2, 3};

class NativeNamesTest : public TwoFolderWindowTest {
protected:
    // Opening on these names must raise no message box.
    void Open() {
        OpenWindow();
        ASSERT_TRUE(boxes_.texts.empty());
    }

    // Leaves exactly one row marked, since the list's selection is what marks a file.
    void MarkOnly(int row) {
        Form().sourceFileList()->clearSelection();
        Form().sourceFileList()->item(row)->setSelected(true);
    }
};

TEST_F(NativeNamesTest, ListsShowTheNamesDecodedAndKeepTheirBytes) {
    test::WriteFileBytes(Source(kShotJpg), kContent);
    test::WriteFileBytes(Source("P0000001.JPG"), kContent);
    folder_.MakeFolder("cards/" + kPhotosFolder);
    test::WriteFileBytes(Source(kPhotosFolder + "/" + kShotJpg), kContent);
    Open();

    // Shown texts are decoded, the ASCII name listed before the decoded one.
    EXPECT_EQ(Texts(*Form().sourceFileList()), (Lines{"P0000001.JPG", "撮影.JPG"}));
    // The row's name still gives the original bytes, not the decoded text.
    EXPECT_EQ(window_->sourceFiles().NameAt(1), kShotJpg);
    QListWidget& folders = *Form().sourceFolderList();
    // Starts at the row after the current one, so only the subfolder is compared, whatever rows
    // come before it.
    EXPECT_EQ(Texts(folders, folders.currentRow() + 1), Lines{"写真"});

    // Entering the folder by its shown name reaches the real one.
    folders.setCurrentRow(folders.currentRow() + 1);
    // Return on the folder list enters its current row.
    QTest::keyClick(&folders, Qt::Key_Return);
    EXPECT_EQ(window_->folders().SourceFolder(), Source(kPhotosFolder));
    EXPECT_EQ(folders.currentItem()->text().toStdString(), "写真");
    EXPECT_EQ(Texts(*Form().sourceFileList()), Lines{"撮影.JPG"});
    EXPECT_TRUE(boxes_.texts.empty());
}

TEST_F(NativeNamesTest, CopyThenDeleteWorkOnTheRealFileAndLogItsShownName) {
    test::WriteFileBytes(Source(kShotJpg), kContent);
    Open();
    MarkOnly(0);

    ClickAndWaitForTheClosingBox(Form().copyMarkedButton());
    // The log holds the source path, an arrow line with the target path, then a line of one space,
    // all with the name decoded.
    EXPECT_EQ(LogLines(), (Lines{cards_ + "/撮影.JPG", "→ " + photos_ + "/撮影.JPG", " "}));
    EXPECT_EQ(test::FolderEntries(photos_), Lines{kShotJpg});
    EXPECT_EQ(test::ReadFileBytes(Target(kShotJpg)), kContent);

    boxes_.deleteAnswer = Answer::Yes;
    ClickAndWaitForTheClosingBox(Form().deleteMarkedButton());
    // texts[0] is the copy's closing box, so the delete question is the second text.
    EXPECT_EQ(boxes_.texts.at(1), cards_ + "/撮影.JPGを削除します");
    EXPECT_EQ(LogLines(), Lines{"削除 [" + cards_ + "/撮影.JPG]"});
    EXPECT_TRUE(test::FolderEntries(cards_).empty());
    EXPECT_TRUE(Texts(*Form().sourceFileList()).empty());
}

TEST_F(NativeNamesTest, MoveWorksOnTheRealFileAndLogsItsShownName) {
    test::WriteFileBytes(Source(kShotJpg), kContent);
    Open();
    MarkOnly(0);

    ClickAndWaitForTheClosingBox(Form().moveMarkedButton());
    // After a move, the deletion of the source follows the space on the third line.
    EXPECT_EQ(LogLines(), (Lines{cards_ + "/撮影.JPG", "→ " + photos_ + "/撮影.JPG",
                                 " 削除 [" + cards_ + "/撮影.JPG]"}));
    EXPECT_EQ(test::FolderEntries(photos_), Lines{kShotJpg});
    EXPECT_EQ(test::ReadFileBytes(Target(kShotJpg)), kContent);
    EXPECT_TRUE(test::FolderEntries(cards_).empty());
}

TEST_F(NativeNamesTest, ReportAndConversionShowTheNameAndConvertTheRealFile) {
    test::WriteJ6iFile(Source(kShotJ6i));
    Open();
    MarkOnly(0);
    // Also makes row 0 current, since Return acts on the current entry.
    Form().sourceFileList()->setCurrentRow(0, QItemSelectionModel::Select);

    QTest::keyClick(Form().sourceFileList(), Qt::Key_Return);
    ASSERT_FALSE(LogLines().empty());
    // The report's first log line names the file decoded.
    EXPECT_EQ(LogLines().front(), "[撮影.J6I]の情報");

    Form().deleteSourceBox()->setChecked(true);  // delete the source once its copy is in place
    ClickAndWaitForTheClosingBox(Form().startButton());
    const Lines log = LogLines();
    ASSERT_GE(log.size(), 3u);
    EXPECT_EQ(log[0], "撮影.J6I");
    EXPECT_EQ(log[1], "旧名[撮影.J6I]");
    // Only the prefix is checked, because the new name comes from the conversion.
    EXPECT_TRUE(log[2].starts_with("新名[")) << log[2];
    EXPECT_EQ(test::FolderEntries(photos_).size(), 1u);
    EXPECT_TRUE(test::FolderEntries(cards_).empty()) << "the source under its real name is gone";
}

}  // namespace
}  // namespace kadoro
