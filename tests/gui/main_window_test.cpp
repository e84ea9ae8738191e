// SPDX-License-Identifier: GPL-3.0-or-later
// The main window put together: the settings file restores the real folder panel, the exit
// button saves it and the close box does not, a run takes the panel's folders, and the close box
// during a run stops it.
#include "app/main_window.h"

#include <gtest/gtest.h>

#include <QProgressDialog>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "channel/local_viewer_channel.h"
#include "gui/gui_test.h"
#include "gui/message_box_doubles.h"
#include "gui/window_manager_close.h"
#include "platform/fault_injection.h"
#include "support/fixture_files.h"
#include "support/j6i_fixture.h"
#include "support/temp_folder.h"

namespace kadoro {
namespace {

using Lines = std::vector<std::string>;

// Each test gets a fresh temporary folder holding cards and photos subfolders. The settings path
// lies under a config folder that the fixture does not create, so no settings file exists until
// WriteSettings or the window writes one. boxes_ records every message box, so a test can wait for
// one or check its text.
class MainWindowTest : public GuiTest {
protected:
    // Makes the settings file's parent folders first, because the fixture leaves them absent. The
    // stream is a temporary, so the file is closed at the end of the statement, before any window
    // reads it.
    void WriteSettings(const std::string& text) {
        std::filesystem::create_directories(std::filesystem::path(settings_).parent_path());
        std::ofstream(settings_) << text;
    }
    // Reads the whole file back as one string, so a test can compare it byte for byte with the
    // expected settings text.
    std::string Settings() const {
        std::ostringstream text;
        text << std::ifstream(settings_).rdbuf();
        return text.str();
    }

    // Must stay declared before the three paths below, since members are initialised in
    // declaration order and each path is made from it.
    test::TempFolder folder_;
    std::string cards_ = folder_.MakeFolder("cards");
    std::string photos_ = folder_.MakeFolder("photos");
    std::string settings_ = folder_.Join("config/kadoro/KADORO.INI");
    RecordingMessageBoxes boxes_;

    // These tests never start the viewer.
    static std::unique_ptr<ViewerChannel> Viewer() {
        // A fresh channel per window, because MainWindow takes it by unique_ptr.
        return std::make_unique<LocalViewerChannel>();
    }
};

// The written settings hold save_ini=1, and the check after the block compares the whole file. So
// only format, skip_identical and to_jpeg may differ: 5 becomes 2, and both 1s become 0, exactly
// as the widgets were changed.
TEST_F(MainWindowTest, TheSavedFoldersAndSchemeComeBackAndTheExitButtonSavesThem) {
    WriteSettings("[Kadoro for Windows]\nsave_ini=1\ndrv_from=/\ndrv_to=/\ndir_from=" + cards_ +
                  "\ndir_to=" + photos_ + "\nformat=5\nskip_identical=1\nto_jpeg=1\n");
    {
        // Scoped so that the window's life ends before the file is read back; the check then sees
        // everything the window left behind.
        MainWindow window(boxes_, settings_, Viewer());
        EXPECT_TRUE(window.form().saveStateBox()->isChecked());
        EXPECT_EQ(window.folders().SourceFolder(), cards_);
        EXPECT_EQ(window.folders().DestinationFolder(), photos_);
        EXPECT_EQ(window.form().schemeBox()->currentIndex(), 5);
        EXPECT_TRUE(window.form().skipIdenticalBox()->isChecked());
        EXPECT_TRUE(window.form().toJpegBox()->isChecked());

        window.form().schemeBox()->setCurrentIndex(2);
        window.form().skipIdenticalBox()->setChecked(false);
        window.form().toJpegBox()->setChecked(false);
        // Shown before the click, so that the isVisible check afterwards proves the exit button
        // hid it.
        window.form().show();
        window.form().exitButton()->click();
        EXPECT_FALSE(window.form().isVisible());
    }
    EXPECT_EQ(Settings(),
              "[Kadoro for Windows]\nsave_ini=1\ndrv_from=/\ndrv_to=/\ndir_from=" + cards_ +
                  "\ndir_to=" + photos_ + "\nformat=2\nskip_identical=0\nto_jpeg=0\n");
    EXPECT_TRUE(boxes_.texts.empty());
}

// The save box is checked, yet the settings file must not appear. The fixture never wrote one, so
// testing whether it exists is enough.
TEST_F(MainWindowTest, TheCloseBoxWritesNothing) {
    {
        MainWindow window(boxes_, settings_, Viewer());
        window.form().saveStateBox()->setChecked(true);
        window.form().show();
        window.form().close();
    }
    EXPECT_FALSE(std::filesystem::exists(settings_));
}

// Delete-source is checked, so both sources go. The list count falls from 2 to 0 only if the
// window re-reads the source folder after the run.
TEST_F(MainWindowTest, ARunConvertsTheSelectedFilesOfThePanelsFoldersAndRereadsTheList) {
    test::WriteJ6iFile(cards_ + "/P0000001.J6I");
    test::WriteJ6iFile(cards_ + "/P0000002.J6I");
    MainWindow window(boxes_, settings_, Viewer());
    ASSERT_TRUE(window.folders().SetSourceFolder(cards_));
    ASSERT_TRUE(window.folders().SetDestinationFolder(photos_));
    TForm1& form = window.form();
    ASSERT_EQ(form.sourceFileList()->count(), 2);
    form.schemeBox()->setCurrentIndex(8);
    form.deleteSourceBox()->setChecked(true);
    form.selectAllButton()->click();
    form.startButton()->click();

    // The run goes on while the test waits, and its first message box marks the end, so events are
    // pumped until that box appears.
    ProcessEventsUntil([this] { return !boxes_.texts.empty(); });
    EXPECT_EQ(boxes_.texts, Lines{"変換終了しました."});
    EXPECT_EQ(test::FolderEntries(photos_), (Lines{"971123-001.j6i", "971123-002.j6i"}));
    EXPECT_EQ(form.sourceFileList()->count(), 0) << "the sources are gone, and the list knows it";
}

struct RunCloseCase {
    const char* name;
    const char* heldFile;  // its copy waits until the close has come: the file at hand
    bool dialogShown;      // the close comes once the progress dialog shows
    int processed;         // the files the run takes up, the held one the last
};

// Lets gtest print a case by its name rather than by its bytes.
void PrintTo(const RunCloseCase& c, std::ostream* out) {
    *out << c.name;
}

class RunCloseTest : public MainWindowTest, public testing::WithParamInterface<RunCloseCase> {};

TEST_P(RunCloseTest, TheCloseBoxStopsTheRunAfterTheFileAtHandAndTheWindowStays) {
    const RunCloseCase& c = GetParam();
    // Six files, so a stop leaves some files untouched: with 3 processed, files 4 to 6 are never
    // taken up.
    const int files = 6;
    for (int i = 1; i <= files; ++i)
        test::WriteJ6iFile(cards_ + "/P000000" + std::to_string(i) + ".J6I");
    MainWindow window(boxes_, settings_, Viewer());
    ASSERT_TRUE(window.folders().SetSourceFolder(cards_));
    ASSERT_TRUE(window.folders().SetDestinationFolder(photos_));
    TForm1& form = window.form();
    form.schemeBox()->setCurrentIndex(8);
    form.selectAllButton()->click();
    std::atomic<bool> atHand{false};
    std::atomic<bool> closed{false};
    // The hook runs after each copied piece. For the held file it raises atHand, then waits up to
    // 1000 × 10 ms = 10 s for closed. The bound keeps a failing test from hanging.
    const ScopedFaultInjection faults({.afterCopyPiece =
                                           [&](const std::string& path) {
                                               if (!path.ends_with(c.heldFile)) return;
                                               atHand = true;
                                               for (int i = 0; i < 1000 && !closed; ++i)
                                                   std::this_thread::sleep_for(
                                                       std::chrono::milliseconds(10));
                                           },
                                       .flushError = {}});
    form.show();
    form.startButton()->click();
    ASSERT_TRUE(ProcessEventsUntil([&] { return atHand.load(); }));
    if (c.dialogShown) {
        // The dialog is found by its object name. In this case the close must wait until that
        // dialog is actually visible.
        ASSERT_TRUE(ProcessEventsUntil([&] {
            const auto* dialog = form.findChild<QProgressDialog*>(QStringLiteral("JobProgress"));
            return dialog != nullptr && dialog->isVisible();
        }));
    }
    CloseAsTheWindowManagerDoes(form);
    // Released only after the close, so the stop request exists before the held copy goes on, and
    // the run stops right after that file.
    closed = true;
    ASSERT_TRUE(ProcessEventsUntil([this] { return !boxes_.texts.empty(); }));

    // Counts taken from the case; for WhileTheProgressDialogShows this reads 6 files with 3
    // processed.
    const std::string stopped = "変換を中止しました. " + std::to_string(files) + " 件中 " +
                                std::to_string(c.processed) + " 件を処理しました.";
    EXPECT_EQ(boxes_.texts, Lines{stopped});
    // The held file's copy still finishes, so the photos folder holds exactly the processed count.
    EXPECT_EQ(test::FolderEntries(photos_).size(), static_cast<std::size_t>(c.processed));
    EXPECT_TRUE(form.isVisible()) << "the window stays, with the run's log";
    // The stop text is also the last line of the log.
    EXPECT_EQ(form.logList()->item(form.logList()->count() - 1)->text().toStdString(), stopped);

    // With the run over, the close box closes the window.
    CloseAsTheWindowManagerDoes(form);
    EXPECT_FALSE(form.isVisible());
}

// The held file is the last processed one: P0000003 after the dialog shows gives 3 processed, and
// P0000001 without waiting for the dialog gives 1.
INSTANTIATE_TEST_SUITE_P(
    Runs, RunCloseTest,
    testing::Values(RunCloseCase{"WhileTheProgressDialogShows", "P0000003.J6I", true, 3},
                    RunCloseCase{"AtTheFirstFile", "P0000001.J6I", false, 1}),
    [](const testing::TestParamInfo<RunCloseCase>& info) { return info.param.name; });

}  // namespace
}  // namespace kadoro
