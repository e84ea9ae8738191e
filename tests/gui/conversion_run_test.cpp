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

#include "common/system_texts.h"
#include "folders/folder_panel.h"
#include "folders/source_file_list.h"
#include "forms/form1.h"
#include "gui/gui_test.h"
#include "gui/message_box_doubles.h"
#include "jobs/job_runner.h"
#include "platform/fault_injection.h"
#include "readers/j6i_export_format.h"
#include "support/fixture_files.h"
#include "support/j6i_fixture.h"
#include "support/picture_fixture.h"
#include "support/temp_folder.h"

namespace kadoro {
namespace {

using Lines = std::vector<std::string>;

class ConversionRunTest : public testing::Test {
protected:
    ConversionRunTest()
        : source_(folder_.MakeFolder("card")),
          destination_(folder_.MakeFolder("out")),
          run_(form_, jobs_, boxes_, files_, folders_) {
        form_.schemeBox()->setCurrentIndex(8);  // YYMMDD-###
        EXPECT_TRUE(folders_.SetSourceFolder(source_));
        EXPECT_TRUE(folders_.SetDestinationFolder(destination_));
        QObject::connect(&files_, &SourceFileList::filled, [this] { ++rereads_; });
    }

    // Lists the source folder again, as after the files were put there.
    void ListSourceFolder() {
        folders_.RereadFileList();
        rereads_ = 0;
    }

    void AddFiles(int count) {
        for (int i = 1; i <= count; ++i) {
            const std::string name =
                "P" + std::string(7 - std::to_string(i).size(), '0') + std::to_string(i) + ".J6I";
            test::WriteJ6iFile(source_ + "/" + name);
        }
        ListSourceFolder();
    }

    Lines LogLines() const {
        Lines lines;
        for (int row = 0; row < form_.logList()->count(); ++row) {
            lines.push_back(form_.logList()->item(row)->text().toStdString());
        }
        return lines;
    }

    bool RunEnds() {
        return ProcessEventsUntil([this] { return !boxes_.texts.empty(); });
    }

    test::TempFolder folder_;
    std::string source_;
    std::string destination_;
    TForm1 form_;
    RecordingMessageBoxes boxes_;
    SourceFileList files_{*form_.sourceFileList(), texts::kStartMask};
    FolderPanel folders_{form_, files_, boxes_};
    int rereads_ = 0;  // fills of the file list since ListSourceFolder
    JobRunner jobs_{form_};
    ConversionRun run_;
};

TEST_F(ConversionRunTest, SelectedFilesConvertWithTheLogInOrderAndTheClosingBox) {
    AddFiles(3);
    form_.logList()->addItem(QStringLiteral("a line from an earlier report"));
    form_.sourceFileList()->item(0)->setSelected(true);
    form_.sourceFileList()->item(2)->setSelected(true);

    form_.startButton()->click();
    EXPECT_FALSE(form_.startButton()->isEnabled()) << "no second run while one goes";
    ASSERT_TRUE(RunEnds());

    EXPECT_EQ(LogLines(), (Lines{"P0000001.J6I", "旧名[P0000001.J6I]", "新名[971123-001.j6i]",
                                 "P0000003.J6I", "旧名[P0000003.J6I]", "新名[971123-003.j6i]"}));
    EXPECT_EQ(boxes_.texts, Lines{"変換終了しました."});
    EXPECT_EQ(test::FolderEntries(destination_), (Lines{"971123-001.j6i", "971123-003.j6i"}));
    EXPECT_EQ(rereads_, 0) << "sources kept, other folder: the list stays";
    EXPECT_TRUE(form_.startButton()->isEnabled());
}

TEST_F(ConversionRunTest, NothingSelectedConvertsNothingAndStillCloses) {
    AddFiles(2);

    form_.deleteSourceBox()->setChecked(true);
    form_.startButton()->click();
    ASSERT_TRUE(RunEnds());
    EXPECT_TRUE(LogLines().empty());
    EXPECT_EQ(boxes_.texts, Lines{"変換終了しました."});
    EXPECT_EQ(rereads_, 1) << "with the delete switch on, the list is re-read";
}

TEST_F(ConversionRunTest, TheJpegBoxExportsTheJ6iImagesAsJpegFiles) {
    test::WriteFileBytes(source_ + "/P0000001.J6I", test::J6iWithJpeg(32, 24));
    ListSourceFolder();
    form_.sourceFileList()->selectAll();
    form_.toJpegBox()->setChecked(true);

    form_.startButton()->click();
    ASSERT_TRUE(RunEnds());
    EXPECT_EQ(LogLines(), (Lines{"P0000001.J6I", "旧名[P0000001.J6I]", "新名[971123-001.jpg]"}));
    ASSERT_EQ(test::FolderEntries(destination_), (Lines{"971123-001.jpg"}));
    const auto kept = RebuildJ6iOriginal(test::ReadFileBytes(destination_ + "/971123-001.jpg"));
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->bytes, test::ReadFileBytes(source_ + "/P0000001.J6I"));
}

TEST_F(ConversionRunTest, TheSkipBoxTakesACopyAlreadyInTheDestinationAsDone) {
    AddFiles(2);
    form_.sourceFileList()->selectAll();
    form_.deleteSourceBox()->setChecked(true);
    // The first file was copied by a move that stopped before it deleted the source.
    test::WriteFileBytes(destination_ + "/971123-001.j6i",
                         test::ReadFileBytes(source_ + "/P0000001.J6I"));
    form_.skipIdenticalBox()->setChecked(true);

    form_.startButton()->click();
    ASSERT_TRUE(RunEnds());
    EXPECT_EQ(LogLines(),
              (Lines{"P0000001.J6I", "旧名[P0000001.J6I]", "新名[971123-001.j6i]",
                     "削除[" + source_ + "/P0000001.J6I]", "P0000002.J6I", "旧名[P0000002.J6I]",
                     "新名[971123-002.j6i]", "削除[" + source_ + "/P0000002.J6I]"}));
    EXPECT_EQ(test::FolderEntries(destination_), (Lines{"971123-001.j6i", "971123-002.j6i"}))
        << "no -001 duplicate of the first file";
    EXPECT_TRUE(test::FolderEntries(source_).empty());
}

TEST_F(ConversionRunTest, CancelInTheProgressDialogStopsAfterTheFileAtHand) {
    AddFiles(6);
    form_.deleteSourceBox()->setChecked(true);
    form_.sourceFileList()->selectAll();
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

    form_.startButton()->click();
    QProgressDialog* dialog = nullptr;
    ASSERT_TRUE(ProcessEventsUntil([&] {
        dialog = form_.findChild<QProgressDialog*>(QStringLiteral("JobProgress"));
        return dialog != nullptr && dialog->isVisible();
    }));
    // Nothing of the window but its log takes the user's input meanwhile.
    EXPECT_FALSE(form_.sourceGroup()->isEnabled());
    EXPECT_FALSE(form_.startButton()->isEnabled());
    EXPECT_FALSE(form_.toJpegBox()->isEnabled());
    EXPECT_TRUE(form_.logList()->isEnabled());
    // The files before the one at hand are committed while the run still goes. (Their log lines
    // follow once the run's thread is free again: a copy's new-name line waits for the name the
    // copy gets in the end.)
    EXPECT_TRUE(ProcessEventsUntil([this] {
        return test::FolderEntries(destination_) == Lines{"971123-001.j6i", "971123-002.j6i"};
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
    EXPECT_EQ(test::FolderEntries(destination_),
              (Lines{"971123-001.j6i", "971123-002.j6i", "971123-003.j6i"}));
    EXPECT_EQ(test::FolderEntries(source_),
              (Lines{"P0000004.J6I", "P0000005.J6I", "P0000006.J6I"}));
    for (const std::string& name : test::FolderEntries(destination_)) {
        EXPECT_EQ(test::ReadFileBytes(destination_ + "/" + name), test::MakeJ6iBytes());
    }
    const Lines log = LogLines();
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[log.size() - 2], "削除[" + source_ + "/P0000003.J6I]");
    EXPECT_EQ(log.back(), stopped);
    EXPECT_EQ(rereads_, 1);
}

}  // namespace
}  // namespace kadoro
