// SPDX-License-Identifier: GPL-3.0-or-later
// Mark, copy, move and delete of the marked files from the real main window, on real files: the
// log lines, the closing boxes, the list re-read, and sources that are kept whenever their copy
// is not safely in place.
#include "jobs/marked_file_transfers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <fstream>
#include <memory>
#include <set>
#include <thread>

#include "gui/two_folder_window_test.h"
#include "platform/fault_injection.h"
#include "support/fixture_files.h"

namespace kadoro {
namespace {

using Lines = std::vector<std::string>;
using Answer = MessageBoxes::DeleteAnswer;

// Given in seconds since the epoch; Open stamps every source with it, so the move test can check
// that the copy kept the time.
constexpr std::time_t kShotTime = 880293909;  // 1997-11-23

// Builds 3000 bytes, where byte i is name[i % size] + i kept to 8 bits. For "P0000001.JPG", byte 0
// is 'P' and byte 12 is 'P' + 12. Distinct names give distinct contents, so a target can be
// matched to its source and told apart from the 3-byte old file.
test::Bytes ContentOf(const std::string& name) {
    test::Bytes bytes;
    for (int i = 0; i < 3000; ++i)
        bytes.push_back(static_cast<std::uint8_t>(name[i % name.size()] + i));
    return bytes;
}

// Source and Target join a name to the cards and photos folders that the base fixture provides.
class MarkedFileOperationsTest : public TwoFolderWindowTest {
protected:
    // Writes the files into the source folder, then opens the window on both folders.
    void Open(const Lines& names) {
        for (const std::string& name : names) {
            test::WriteFileBytes(Source(name), ContentOf(name));
            test::SetLastWriteTime(Source(name), kShotTime);
        }
        // The operations work without the viewer.
        OpenWindow();
        // The list must show the names in the order given, so callers pass them already sorted. An
        // ASSERT here only ends Open, not the test.
        ASSERT_EQ(ListTexts(), names);
        ASSERT_TRUE(boxes_.texts.empty());
        // Every expected log below leaves this line out, so each test also proves that the
        // operation cleared the log before it started.
        Form().logList()->addItem(QStringLiteral("a line from an earlier report"));
    }

    // Adds the given rows to the selection; rows not named keep their state.
    void Mark(const std::set<int>& rows) {
        for (int row : rows)
            Form().sourceFileList()->item(row)->setSelected(true);
    }
    // Reads the selection back row by row, so marks can be compared as a set.
    std::set<int> MarkedRows() {
        std::set<int> rows;
        for (int row = 0; row < Form().sourceFileList()->count(); ++row) {
            if (Form().sourceFileList()->item(row)->isSelected()) rows.insert(row);
        }
        return rows;
    }

    Lines ListTexts() { return Texts(*Form().sourceFileList()); }
};

// P0000002 already stands in the target folder with other bytes. The copy must log a failure for
// it and leave it unchanged, while the marks stay.
TEST_F(MarkedFileOperationsTest, CopyLogsEachFileLeavesATakenNameAloneAndKeepsTheMarks) {
    const test::Bytes old = {'o', 'l', 'd'};
    test::WriteFileBytes(Target("P0000002.JPG"), old);
    Open({"P0000001.JPG", "P0000002.JPG", "P0000003.JPG"});
    Mark({0, 1});

    Form().copyMarkedButton()->click();
    // While the job runs both buttons are disabled. The second click is therefore ignored, which
    // the single closing box and the single set of log lines confirm.
    EXPECT_FALSE(Form().copyMarkedButton()->isEnabled()) << "no second operation while one goes";
    EXPECT_FALSE(Form().deleteMarkedButton()->isEnabled());
    Form().copyMarkedButton()->click();
    ASSERT_TRUE(ProcessEventsUntil([this] { return !boxes_.texts.empty(); }));

    // Each file gets its source line and an arrow line to its target, then a failure line if one
    // applies, then a lone space as a separator.
    EXPECT_EQ(LogLines(),
              (Lines{Source("P0000001.JPG"), "→ " + Target("P0000001.JPG"), " ",
                     Source("P0000002.JPG"), "→ " + Target("P0000002.JPG"), "ｺﾋﾟｰ 失敗!", " "}));
    EXPECT_EQ(boxes_.texts, Lines{"コピー終了しました."});
    EXPECT_EQ(test::FolderEntries(photos_), (Lines{"P0000001.JPG", "P0000002.JPG"}));
    EXPECT_EQ(test::ReadFileBytes(Target("P0000001.JPG")), ContentOf("P0000001.JPG"));
    EXPECT_EQ(test::ReadFileBytes(Target("P0000002.JPG")), old);
    // A copy leaves all three sources in place.
    EXPECT_EQ(test::FolderEntries(cards_).size(), 3u);
    EXPECT_EQ(MarkedRows(), (std::set<int>{0, 1}));
    EXPECT_TRUE(Form().copyMarkedButton()->isEnabled());
}

TEST_F(MarkedFileOperationsTest, MoveCopiesWithTheTimeDeletesTheSourceAndRereadsTheList) {
    Open({"P0000001.JPG", "P0000002.JPG"});
    test::WriteFileBytes(Source("P0000003.JPG"), {'n', 'e', 'w'});  // shows only after a re-read
    Mark({0});

    // The move must copy the file with its time, delete the source, and show P0000003 only because
    // the list was re-read.
    ClickAndWaitForTheClosingBox(Form().moveMarkedButton());

    EXPECT_EQ(LogLines(), (Lines{Source("P0000001.JPG"), "→ " + Target("P0000001.JPG"),
                                 " 削除 [" + Source("P0000001.JPG") + "]"}));
    EXPECT_EQ(boxes_.texts, Lines{"移動終了しました."});
    EXPECT_EQ(test::ReadFileBytes(Target("P0000001.JPG")), ContentOf("P0000001.JPG"));
    EXPECT_EQ(test::LastWriteTime(Target("P0000001.JPG")), kShotTime);
    EXPECT_EQ(test::FolderEntries(cards_), (Lines{"P0000002.JPG", "P0000003.JPG"}));
    EXPECT_EQ(ListTexts(), (Lines{"P0000002.JPG", "P0000003.JPG"}));
    EXPECT_TRUE(MarkedRows().empty());
    // The re-read puts the viewer position back to Restart.
    EXPECT_EQ(window_->viewerState().position(), ViewerState::Position::Restart)
        << "the list was re-read";
}

// A move whose source must stay: its copy did not get safely into place, or it cannot be deleted.
enum class MoveHindrance {
    // A file already stands under the target name before the window opens.
    TargetTaken,
    // The source is made read-only after Open writes it, so the copy lands but the delete fails.
    ReadOnlySource,
    // The flush hook returns EIO for the file's flush.
    FileFlushFails,
    // The flush hook returns EIO for the folder's flush.
    FolderFlushFails,
    // After each copied piece, a byte is appended to the file the hook is handed, so the file
    // changes while it is being copied.
    SourceGrows
};

struct KeptSourceCase {
    const char* name;
    MoveHindrance hindrance;
    bool copyMade;  // else the copy fails, and nothing new stands under the target name
};

void PrintTo(const KeptSourceCase& c, std::ostream* out) {
    *out << c.name;
}

class MoveKeepsTheSourceTest : public MarkedFileOperationsTest,
                               public testing::WithParamInterface<KeptSourceCase> {
protected:
    // Maps a hindrance to its hooks. TargetTaken and ReadOnlySource are set up on disk instead, so
    // they fall to the empty default.
    static FaultInjection FaultsFor(MoveHindrance hindrance) {
        // Builds a flush hook that returns EIO only for the one target and 0 for every other.
        const auto failing = [](FlushTarget failingTarget) {
            return
                [failingTarget](FlushTarget target) { return target == failingTarget ? EIO : 0; };
        };
        switch (hindrance) {
            case MoveHindrance::FileFlushFails:
                return {.afterCopyPiece = {}, .flushError = failing(FlushTarget::File)};
            case MoveHindrance::FolderFlushFails:
                return {.afterCopyPiece = {}, .flushError = failing(FlushTarget::Folder)};
            case MoveHindrance::SourceGrows:
                return {
                    .afterCopyPiece =
                        [](const std::string& path) { std::ofstream(path, std::ios::app) << "+"; },
                    .flushError = {}};
            default:
                return {};
        }
    }
};

TEST_P(MoveKeepsTheSourceTest, LogsTheFailureAndKeepsTheSource) {
    const KeptSourceCase& c = GetParam();
    const std::string name = "P0000001.JPG";
    const test::Bytes old = {'o', 'l', 'd'};
    // Written before Open, so the target name is already taken when the window opens.
    if (c.hindrance == MoveHindrance::TargetTaken) test::WriteFileBytes(Target(name), old);
    Open({name});
    if (c.hindrance == MoveHindrance::ReadOnlySource) test::SetPermissionBits(Source(name), 0444);
    Mark({0});

    {
        // Scoped, so the hooks are gone before the checks below read any files.
        const ScopedFaultInjection faults(FaultsFor(c.hindrance));
        ClickAndWaitForTheClosingBox(Form().moveMarkedButton());
    }

    // Every case logs the source line and the arrow line. A made copy then logs the delete and its
    // failure; a failed copy logs only the copy failure.
    Lines expected = {Source(name), "→ " + Target(name)};
    if (c.copyMade) {
        expected.insert(expected.end(), {" 削除 [" + Source(name) + "]", " 失敗!"});
    } else {
        expected.push_back(" ｺﾋﾟｰ 失敗!");
    }
    EXPECT_EQ(LogLines(), expected);
    EXPECT_EQ(boxes_.texts, Lines{"移動終了しました."});
    // The source stays in the list whatever stopped the move.
    EXPECT_EQ(ListTexts(), Lines{name});
    // A growing source no longer holds ContentOf(name), so its content is not checked in that
    // case.
    if (c.hindrance != MoveHindrance::SourceGrows) {
        EXPECT_EQ(test::ReadFileBytes(Source(name)), ContentOf(name));
    }
    if (c.copyMade) {
        EXPECT_EQ(test::ReadFileBytes(Target(name)), ContentOf(name));
    } else if (c.hindrance == MoveHindrance::TargetTaken) {
        EXPECT_EQ(test::ReadFileBytes(Target(name)), old);
    } else {
        // With no copy made and no earlier target file, nothing may be left in photos, whole or
        // partial.
        EXPECT_TRUE(test::FolderEntries(photos_).empty()) << "no file, whole or partial, is left";
    }
}

// Only ReadOnlySource makes a copy; in every other case the copy itself is refused or fails.
INSTANTIATE_TEST_SUITE_P(
    MoveButton, MoveKeepsTheSourceTest,
    testing::Values(KeptSourceCase{"TargetTaken", MoveHindrance::TargetTaken, false},
                    KeptSourceCase{"ReadOnlySource", MoveHindrance::ReadOnlySource, true},
                    KeptSourceCase{"FileFlushFails", MoveHindrance::FileFlushFails, false},
                    KeptSourceCase{"FolderFlushFails", MoveHindrance::FolderFlushFails, false},
                    KeptSourceCase{"SourceGrowsWhileCopied", MoveHindrance::SourceGrows, false}),
    [](const auto& info) { return std::string(info.param.name); });

// No keeps the first file; All answers the second and covers the third without asking. That gives
// two questions, and the log lists files 2 and 3.
TEST_F(MarkedFileOperationsTest, DeleteAnsweredNoThenAllAsksTwiceAndKeepsTheFirst) {
    Open({"P0000001.JPG", "P0000002.JPG", "P0000003.JPG"});
    Mark({0, 1, 2});
    boxes_.deleteAnswers = {Answer::No, Answer::All};

    ClickAndWaitForTheClosingBox(Form().deleteMarkedButton());

    EXPECT_EQ(boxes_.texts, (Lines{Source("P0000001.JPG") + "を削除します",
                                   Source("P0000002.JPG") + "を削除します", "削除終了しました."}));
    EXPECT_EQ(LogLines(), (Lines{"削除 [" + Source("P0000002.JPG") + "]",
                                 "削除 [" + Source("P0000003.JPG") + "]"}));
    EXPECT_EQ(test::FolderEntries(cards_), Lines{"P0000001.JPG"});
    EXPECT_EQ(ListTexts(), Lines{"P0000001.JPG"});
}

TEST_F(MarkedFileOperationsTest, DeleteOfAReadOnlyFileFailsAndTheWalkGoesOn) {
    Open({"P0000001.JPG", "P0000002.JPG"});
    test::SetPermissionBits(Source("P0000001.JPG"), 0444);
    Mark({0, 1});
    // The queue is empty, so this preset answers every question.
    boxes_.deleteAnswer = Answer::Yes;

    ClickAndWaitForTheClosingBox(Form().deleteMarkedButton());

    // The read-only file's delete logs a failure, and the walk still deletes the second file.
    EXPECT_EQ(LogLines(), (Lines{"削除 [" + Source("P0000001.JPG") + "]", " 失敗!",
                                 "削除 [" + Source("P0000002.JPG") + "]"}));
    EXPECT_EQ(test::FolderEntries(cards_), Lines{"P0000001.JPG"});
}

// Cancel on the first question stops the walk. The queued Yes is never used, as only one question
// is recorded, yet the list is still re-read and the marks cleared.
TEST_F(MarkedFileOperationsTest, DeleteCancelledAtOnceDeletesNothingYetRereadsAndCloses) {
    Open({"P0000001.JPG", "P0000002.JPG"});
    test::WriteFileBytes(Source("P0000003.JPG"), {'n', 'e', 'w'});  // shows only after a re-read
    Mark({0, 1});
    boxes_.deleteAnswers = {Answer::Cancel, Answer::Yes};

    ClickAndWaitForTheClosingBox(Form().deleteMarkedButton());

    EXPECT_EQ(boxes_.texts, (Lines{Source("P0000001.JPG") + "を削除します", "削除終了しました."}));
    EXPECT_TRUE(LogLines().empty());
    EXPECT_EQ(test::FolderEntries(cards_).size(), 3u);
    EXPECT_EQ(ListTexts(), (Lines{"P0000001.JPG", "P0000002.JPG", "P0000003.JPG"}));
    EXPECT_TRUE(MarkedRows().empty());
}

struct NothingMarkedCase {
    const char* name;
    // Pointer to the form's getter for the button, so one test body can drive each of the three
    // buttons.
    QToolButton* (TForm1::*button)() const;
    const char* closingBox;
};

void PrintTo(const NothingMarkedCase& c, std::ostream* out) {
    *out << c.name;
}

class NothingMarkedTest : public MarkedFileOperationsTest,
                          public testing::WithParamInterface<NothingMarkedCase> {};

// With nothing marked, the log is still cleared, which removes the earlier line, and no file
// moves, yet the closing box still appears.
TEST_P(NothingMarkedTest, ClearsTheLogTouchesNoFileAndStillShowsTheClosingBox) {
    Open({"P0000001.JPG"});
    ClickAndWaitForTheClosingBox((Form().*GetParam().button)());
    EXPECT_EQ(boxes_.texts, Lines{GetParam().closingBox});
    EXPECT_TRUE(LogLines().empty());
    EXPECT_EQ(test::FolderEntries(cards_), Lines{"P0000001.JPG"});
    EXPECT_TRUE(test::FolderEntries(photos_).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, NothingMarkedTest,
    testing::Values(NothingMarkedCase{"Copy", &TForm1::copyMarkedButton, "コピー終了しました."},
                    NothingMarkedCase{"Move", &TForm1::moveMarkedButton, "移動終了しました."},
                    NothingMarkedCase{"Delete", &TForm1::deleteMarkedButton, "削除終了しました."}),
    [](const auto& info) { return std::string(info.param.name); });

// The copy is held on the second file, and the form is closed directly while that file is at hand.
TEST_F(MarkedFileOperationsTest, TheCloseBoxDuringACopyStopsItAfterTheFileAtHandAndKeepsTheLog) {
    Open({"P0000001.JPG", "P0000002.JPG", "P0000003.JPG", "P0000004.JPG"});
    Form().sourceFileList()->selectAll();
    // The second file's copy waits until the close box has been used: the stop comes while that
    // file is at hand.
    std::atomic<bool> secondAtHand{false};
    std::atomic<bool> closed{false};
    // Same hold as in the run test: up to 1000 × 10 ms for closed, only for paths ending in the
    // second file's name.
    const ScopedFaultInjection faults({.afterCopyPiece =
                                           [&](const std::string& path) {
                                               if (!path.ends_with("P0000002.JPG")) return;
                                               secondAtHand = true;
                                               for (int i = 0; i < 1000 && !closed; ++i)
                                                   std::this_thread::sleep_for(
                                                       std::chrono::milliseconds(10));
                                           },
                                       .flushError = {}});
    Form().show();
    Form().copyMarkedButton()->click();
    ASSERT_TRUE(ProcessEventsUntil([&] { return secondAtHand.load(); }));
    Form().close();
    closed = true;
    ASSERT_TRUE(ProcessEventsUntil([this] { return !boxes_.texts.empty(); }));

    // The held second file completes, so 2 of the 4 files count as processed.
    const std::string stopped = "コピーを中止しました. 4 件中 2 件を処理しました.";
    EXPECT_EQ(boxes_.texts, Lines{stopped});
    EXPECT_TRUE(Form().isVisible()) << "the window stays, with the log";
    // The stop text follows the second file's separator in the log.
    EXPECT_EQ(LogLines(),
              (Lines{Source("P0000001.JPG"), "→ " + Target("P0000001.JPG"), " ",
                     Source("P0000002.JPG"), "→ " + Target("P0000002.JPG"), " ", stopped}));
    EXPECT_EQ(test::FolderEntries(photos_), (Lines{"P0000001.JPG", "P0000002.JPG"}));
    EXPECT_EQ(test::ReadFileBytes(Target("P0000002.JPG")), ContentOf("P0000002.JPG"));

    // With no job left, the close box closes.
    Form().close();
    EXPECT_FALSE(Form().isVisible());
}

// shownIndex uses the codes SetPosition takes; flipped is the row whose mark the click is expected
// to flip.
struct MarkCase {
    const char* name;
    int files;
    std::set<int> marked;  // before the click
    int currentRow;
    int shownIndex;
    int flipped;  // the row whose mark the click flips; -1 none
};

void PrintTo(const MarkCase& c, std::ostream* out) {
    *out << c.name;
}

class MarkTest : public MarkedFileOperationsTest, public testing::WithParamInterface<MarkCase> {
protected:
    // The position as the cases write it: -1 unset, -2 restart, else the entry.
    void SetPosition(int code) {
        ViewerState& state = window_->viewerState();
        if (code == -1) {
            state.Unset();
        } else if (code == -2) {
            state.Restart();
        } else {
            state.MoveTo(code);
        }
    }
    // The inverse of SetPosition, so a test can compare the position as one int.
    int PositionCode() {
        const ViewerState& state = window_->viewerState();
        switch (state.position()) {
            case ViewerState::Position::Unset:
                return -1;
            case ViewerState::Position::Restart:
                return -2;
            case ViewerState::Position::OnEntry:
                break;
        }
        // Only the OnEntry case reaches here, and it carries the index.
        return state.positionIndex();
    }
};

TEST_P(MarkTest, FlipsTheShownEntryAndASecondClickFlipsItBack) {
    const MarkCase& c = GetParam();
    const Lines names = {"P0000001.JPG", "P0000002.JPG", "P0000003.JPG"};
    Open(Lines(names.begin(), names.begin() + c.files));
    Mark(c.marked);
    // NoUpdate moves the current row without touching the selection; -1 leaves no current item.
    Form().sourceFileList()->setCurrentRow(c.currentRow, QItemSelectionModel::NoUpdate);
    SetPosition(c.shownIndex);  // after the current row: moving it unsets the position
    Form().actions().mark->setEnabled(true);  // as while the viewer is linked

    std::set<int> flippedOnce = c.marked;
    // erase returns 0 when the row was unmarked, and the row is then inserted. For ShownFile, {0}
    // with 1 flipped gives {0, 1}; for ShownFileAlreadyMarked, {1, 2} with 2 flipped gives {1}.
    if (c.flipped >= 0 && !flippedOnce.erase(c.flipped)) flippedOnce.insert(c.flipped);
    Form().markButton()->click();
    EXPECT_EQ(MarkedRows(), flippedOnce);
    Form().markButton()->click();
    EXPECT_EQ(MarkedRows(), c.marked);
    // Neither click may move the viewer position.
    EXPECT_EQ(PositionCode(), c.shownIndex);
    EXPECT_TRUE(boxes_.texts.empty());
}

// The shown entry wins over the current row. With the position unset, the current row is flipped,
// if there is one. Restart, or an empty list, flips nothing.
INSTANTIATE_TEST_SUITE_P(MarkButton, MarkTest,
                         testing::Values(MarkCase{"ShownFile", 3, {0}, 0, 1, 1},
                                         MarkCase{"ShownFileAlreadyMarked", 3, {1, 2}, 0, 2, 2},
                                         MarkCase{"CurrentItemWhilePositionUnset", 3, {}, 2, -1, 2},
                                         MarkCase{
                                             "NoCurrentItemWhilePositionUnset", 3, {1}, -1, -1, -1},
                                         MarkCase{"RestartPosition", 3, {}, 1, -2, -1},
                                         MarkCase{"EmptyList", 0, {}, -1, 0, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kadoro
