// SPDX-License-Identifier: GPL-3.0-or-later
// A conversion run from the main window on real files: the live log, the closing box, the
// selection buttons, and a stop through the progress dialog.
#include "jobs/conversion_run.h"

#include <gtest/gtest.h>

#include <QProgressDialog>
#include <QPushButton>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

#include "folders/source_file_list.h"
#include "gui/two_folder_window_test.h"
#include "platform/fault_injection.h"
#include "readers/j6i_export_format.h"
#include "support/fixture_files.h"
#include "support/j6i_fixture.h"
#include "support/picture_fixture.h"

namespace kadoro {
namespace {

class ConversionRunTest : public TwoFolderWindowTest {
protected:
    void SetUp() override {
        OpenWindow();
        Form().schemeBox()->setCurrentIndex(8);  // YYMMDD-###
        QObject::connect(&window_->sourceFiles(), &SourceFileList::filled, [this] { ++rereads_; });
    }

    // Lists the source folder again, as after the files were put there.
    void ListSourceFolder() {
        window_->folders().RereadFileList();
        rereads_ = 0;
    }

    void AddFiles(int count) {
        for (int i = 1; i <= count; ++i) {
            const std::string name =
                "P" + std::string(7 - std::to_string(i).size(), '0') + std::to_string(i) + ".J6I";
            test::WriteJ6iFile(Source(name));
        }
        ListSourceFolder();
    }

    bool RunEnds() {
        return ProcessEventsUntil([this] { return !boxes_.texts.empty(); });
    }

    int rereads_ = 0;  // fills of the file list since ListSourceFolder
};

TEST_F(ConversionRunTest, SelectedFilesConvertWithTheLogInOrderAndTheClosingBox) {
    AddFiles(3);
    Form().logList()->addItem(QStringLiteral("a line from an earlier report"));
    Form().sourceFileList()->item(0)->setSelected(true);
    Form().sourceFileList()->item(2)->setSelected(true);

    Form().startButton()->click();
    EXPECT_FALSE(Form().startButton()->isEnabled()) << "no second run while one goes";
    ASSERT_TRUE(RunEnds());

    EXPECT_EQ(LogLines(), (Lines{"P0000001.J6I", "旧名[P0000001.J6I]", "新名[971123-001.j6i]",
                                 "P0000003.J6I", "旧名[P0000003.J6I]", "新名[971123-003.j6i]"}));
    EXPECT_EQ(boxes_.texts, Lines{"変換終了しました."});
    EXPECT_EQ(test::FolderEntries(photos_), (Lines{"971123-001.j6i", "971123-003.j6i"}));
    EXPECT_EQ(rereads_, 0) << "sources kept, other folder: the list stays";
    EXPECT_TRUE(Form().startButton()->isEnabled());
}

TEST_F(ConversionRunTest, NothingSelectedConvertsNothingAndStillCloses) {
    AddFiles(2);

    Form().deleteSourceBox()->setChecked(true);
    Form().startButton()->click();
    ASSERT_TRUE(RunEnds());
    EXPECT_TRUE(LogLines().empty());
    EXPECT_EQ(boxes_.texts, Lines{"変換終了しました."});
    EXPECT_EQ(rereads_, 1) << "with the delete switch on, the list is re-read";
}

TEST_F(ConversionRunTest, TheJpegBoxExportsTheJ6iImagesAsJpegFiles) {
    test::WriteFileBytes(cards_ + "/P0000001.J6I", test::J6iWithJpeg(32, 24));
    ListSourceFolder();
    Form().sourceFileList()->selectAll();
    Form().toJpegBox()->setChecked(true);

    Form().startButton()->click();
    ASSERT_TRUE(RunEnds());
    EXPECT_EQ(LogLines(), (Lines{"P0000001.J6I", "旧名[P0000001.J6I]", "新名[971123-001.jpg]"}));
    ASSERT_EQ(test::FolderEntries(photos_), (Lines{"971123-001.jpg"}));
    const auto kept = RebuildJ6iOriginal(test::ReadFileBytes(photos_ + "/971123-001.jpg"));
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->bytes, test::ReadFileBytes(cards_ + "/P0000001.J6I"));
}

TEST_F(ConversionRunTest, TheSkipBoxTakesACopyAlreadyInTheDestinationAsDone) {
    AddFiles(2);
    Form().sourceFileList()->selectAll();
    Form().deleteSourceBox()->setChecked(true);
    // The first file was copied by a move that stopped before it deleted the source.
    test::WriteFileBytes(photos_ + "/971123-001.j6i",
                         test::ReadFileBytes(cards_ + "/P0000001.J6I"));
    Form().skipIdenticalBox()->setChecked(true);

    Form().startButton()->click();
    ASSERT_TRUE(RunEnds());
    EXPECT_EQ(LogLines(),
              (Lines{"P0000001.J6I", "旧名[P0000001.J6I]", "新名[971123-001.j6i]",
                     "削除[" + cards_ + "/P0000001.J6I]", "P0000002.J6I", "旧名[P0000002.J6I]",
                     "新名[971123-002.j6i]", "削除[" + cards_ + "/P0000002.J6I]"}));
    EXPECT_EQ(test::FolderEntries(photos_), (Lines{"971123-001.j6i", "971123-002.j6i"}))
        << "no -001 duplicate of the first file";
    EXPECT_TRUE(test::FolderEntries(cards_).empty());
}

TEST_F(ConversionRunTest, CancelInTheProgressDialogStopsAfterTheFileAtHand) {
    AddFiles(6);
    Form().deleteSourceBox()->setChecked(true);
    Form().sourceFileList()->selectAll();
    // The third file's copy waits until the dialog has been cancelled: the run is then slow
    // enough for the dialog to show, and the stop comes while that file is at hand.
    std::atomic<bool> cancelled{false};
    const ScopedFaultInjection faults({.afterCopyPiece =
                                           [&cancelled](const std::string& path) {
                                               if (!path.ends_with("P0000003.J6I")) return;
                                               for (int i = 0; i < 1000 && !cancelled; ++i)
                                                   std::this_thread::sleep_for(
                                                       std::chrono::milliseconds(10));
                                           },
                                       .flushError = {}});

    Form().startButton()->click();
    QProgressDialog* dialog = nullptr;
    ASSERT_TRUE(ProcessEventsUntil([&] {
        dialog = Form().findChild<QProgressDialog*>(QStringLiteral("JobProgress"));
        return dialog != nullptr && dialog->isVisible();
    }));
    // Nothing of the window but its log takes the user's input meanwhile.
    EXPECT_FALSE(Form().sourceGroup()->isEnabled());
    EXPECT_FALSE(Form().startButton()->isEnabled());
    EXPECT_FALSE(Form().toJpegBox()->isEnabled());
    EXPECT_TRUE(Form().logList()->isEnabled());
    // The files before the one at hand are committed while the run still goes. (Their log lines
    // follow once the run's thread is free again: a copy's new-name line waits for the name the
    // copy gets in the end.)
    EXPECT_TRUE(ProcessEventsUntil([this] {
        return test::FolderEntries(photos_) == Lines{"971123-001.j6i", "971123-002.j6i"};
    }));
    auto* cancel = dialog->findChild<QPushButton*>();
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(cancel->text().toStdString(), "ｷｬﾝｾﾙ");
    cancel->click();
    cancelled = true;
    ASSERT_TRUE(RunEnds());

    // The closing box and the log's last line say where the run stopped.
    const std::string stopped = "変換を中止しました. 6 件中 3 件を処理しました.";
    EXPECT_EQ(boxes_.texts, Lines{stopped});
    // Every file is whole: converted and its source gone, or untouched.
    EXPECT_EQ(test::FolderEntries(photos_),
              (Lines{"971123-001.j6i", "971123-002.j6i", "971123-003.j6i"}));
    EXPECT_EQ(test::FolderEntries(cards_), (Lines{"P0000004.J6I", "P0000005.J6I", "P0000006.J6I"}));
    for (const std::string& name : test::FolderEntries(photos_)) {
        EXPECT_EQ(test::ReadFileBytes(photos_ + "/" + name), test::MakeJ6iBytes());
    }
    const Lines log = LogLines();
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[log.size() - 2], "削除[" + cards_ + "/P0000003.J6I]");
    EXPECT_EQ(log.back(), stopped);
    EXPECT_EQ(rereads_, 1);
}

}  // namespace
}  // namespace kadoro
