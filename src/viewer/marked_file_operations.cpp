// Mark, copy, move and delete of the marked files, with the core's file operations.
#include "viewer/marked_file_operations.h"

#include <QMetaObject>

#include <utility>
#include <vector>

#include "forms/form1.h"
#include "forms/message_boxes.h"
#include "forms/operation_controls.h"
#include "forms/queued_log_sink.h"
#include "common/display_text.h"
#include "common/format_text.h"
#include "common/system_texts.h"
#include "folders/file_list_items.h"
#include "platform/file_operations.h"
#include "platform/path_text.h"

namespace kadoro {
namespace {

// One entry of the file list as a copy or move takes it up, read on the window's thread.
struct TransferEntry {
    bool marked = false;
    std::string source;  // native paths
    std::string target;
    std::string sourceShown;  // the same paths as the log shows them (UTF-8)
    std::string targetShown;
};

// Each path is turned into its log form here, on the window's thread, so the worker only reads
// finished strings.
std::string Shown(const std::string& path) {
    return PathForDisplay(path);
}

// Source and destination are logged before the copy, so a failure line always follows the pair it
// belongs to. The separator closes every entry whether the copy worked or not, and any outcome
// other than Copied counts as a failure.
void CopyOne(const TransferEntry& entry, LogSink& log) {
    log.AppendLine(entry.sourceShown);
    log.AppendLine(FormatText(texts::kMarkedDestination, entry.targetShown.c_str()));
    if (CopyFileNoOverwrite(entry.source, entry.target) != CopyOutcome::Copied) {
        log.AppendLine(texts::kMarkedCopyFailed);
    }
    log.AppendLine(texts::kMarkedCopySeparator);
}

void MoveOne(const TransferEntry& entry, LogSink& log) {
    log.AppendLine(entry.sourceShown);
    log.AppendLine(FormatText(texts::kMarkedDestination, entry.targetShown.c_str()));
    FileIdentity copied;
    // The copy fills copied, and the delete below is handed it. On a failed copy the source is
    // never touched and no further line is written for this entry.
    if (CopyFileNoOverwrite(entry.source, entry.target, &copied) != CopyOutcome::Copied) {
        log.AppendLine(texts::kMarkedMoveCopyFailed);
        return;
    }
    log.AppendLine(FormatText(texts::kMarkedMoveDeleting, entry.sourceShown.c_str()));
    // Only the file that was copied goes: a source rewritten since then stays.
    if (DeleteFileChecked(entry.source, &copied) != DeleteOutcome::Deleted) {
        log.AppendLine(texts::kMarkedDeleteFailed);
    }
}

// Runs on the worker thread; a stop request ends the walk between two files.
void WalkTransfer(const std::vector<TransferEntry>& entries, bool move, LogSink& log,
                  std::stop_token stop) {
    // The stop request is checked only before each entry, so a copy or move in progress always
    // runs to its end. Unmarked entries, which carry empty paths, only scroll the log.
    for (const TransferEntry& entry : entries) {
        if (stop.stop_requested()) return;
        if (entry.marked) {
            if (move) {
                MoveOne(entry, log);
            } else {
                CopyOne(entry, log);
            }
        }
        log.ScrollToEnd();
    }
}

}  // namespace

// log_ sits over ListBox1: the worker appends to it, and the window's thread shows the pending
// lines through ShowPending.
MarkedFileOperations::MarkedFileOperations(TForm1& form, MessageBoxes& boxes, PanelFolders folders)
    : form_(form),
      boxes_(boxes),
      folders_(std::move(folders)),
      log_(std::make_unique<QueuedLogSink>(*form.ListBox1)) {
    connect(form_.SpeedButton11, &QToolButton::clicked, this,
            &MarkedFileOperations::SpeedButton11Click);
    connect(form_.SpeedButton12, &QToolButton::clicked, this,
            &MarkedFileOperations::SpeedButton12Click);
    connect(form_.SpeedButton13, &QToolButton::clicked, this,
            &MarkedFileOperations::SpeedButton13Click);
    connect(form_.SpeedButton14, &QToolButton::clicked, this,
            &MarkedFileOperations::SpeedButton14Click);
}

// A running walk is asked to stop and then joined, so the worker never outlives the object whose
// log_ and this it uses. The walk ends after the file it is on.
MarkedFileOperations::~MarkedFileOperations() {
    if (worker_.joinable()) {
        stop_.request_stop();
        worker_.join();
    }
}

void MarkedFileOperations::SpeedButton11Click() {
    QListWidget& list = *form_.FileListBox1;
    // ShownIndex wins when set; otherwise the list's current row is used, which is -1 with no
    // current item. The bounds check covers both cases.
    const int row = form_.ShownIndex == TForm1::kShownIndexUnset ? list.currentRow() : form_.ShownIndex;
    if (row < 0 || row >= list.count()) return;
    QListWidgetItem* item = list.item(row);
    item->setSelected(!item->isSelected());
}

void MarkedFileOperations::SpeedButton12Click() {
    StartTransfer(Transfer::Copy);
}

void MarkedFileOperations::SpeedButton13Click() {
    StartTransfer(Transfer::Move);
}

void MarkedFileOperations::StartTransfer(Transfer transfer) {
    // Running stays true from the thread's start until FinishTransfer joins it, so a second click
    // in that span is ignored.
    if (Running()) return;
    // The worker sees the list as it is now; the controls that could change it are disabled
    // until the walk ends.
    const std::string source = folders_.source();
    const std::string destination = folders_.destination();
    const QListWidget& list = *form_.FileListBox1;
    // One entry per row, so row and entry index match.
    std::vector<TransferEntry> entries(static_cast<std::size_t>(list.count()));
    for (int row = 0; row < list.count(); ++row) {
        TransferEntry& entry = entries[static_cast<std::size_t>(row)];
        entry.marked = list.item(row)->isSelected();
        if (!entry.marked) continue;
        const std::string name = FileNameOfItem(*list.item(row));
        entry.source = JoinFolderPath(source, name);
        entry.target = JoinFolderPath(destination, name);
        entry.sourceShown = Shown(entry.source);
        entry.targetShown = Shown(entry.target);
    }

    log_->Clear();
    // A stop_source cannot be un-requested, so each run gets a fresh one before its token is
    // taken.
    stop_ = std::stop_source();
    SetOperationControlsEnabled(form_, false);
    // The entries are moved into the thread, and the list is not read again by the worker.
    worker_ = std::thread([this, transfer, entries = std::move(entries), stop = stop_.get_token()] {
        WalkTransfer(entries, transfer == Transfer::Move, *log_, stop);
        // The finish is queued to this object's thread (the window's thread), so the join and the
        // controls run there and not on the worker itself.
        QMetaObject::invokeMethod(
            this, [this, transfer] { FinishTransfer(transfer); }, Qt::QueuedConnection);
    });
}

void MarkedFileOperations::FinishTransfer(Transfer transfer) {
    // After the join, worker_ is no longer joinable and Running turns false.
    worker_.join();
    log_->ShowPending();
    SetOperationControlsEnabled(form_, true);
    if (transfer == Transfer::Move) {
        // Only a move lists the folder again; a copy leaves the list and its marks as they are.
        // rereadFileList is optional and is called only when set.
        if (folders_.rereadFileList) folders_.rereadFileList();
        boxes_.Inform(&form_, QString::fromUtf8(texts::kMoveFinished));
    } else {
        boxes_.Inform(&form_, QString::fromUtf8(texts::kCopyFinished));
    }
}

void MarkedFileOperations::SpeedButton14Click() {
    if (Running()) return;
    const std::string source = folders_.source();
    log_->Clear();
    // Once the answer is All, no further question is asked and every remaining marked file is
    // deleted.
    bool deleteAll = false;
    const QListWidget& list = *form_.FileListBox1;
    // The count is read again for every entry.
    for (int row = 0; row < list.count(); ++row) {
        if (list.item(row)->isSelected()) {
            const std::string path = JoinFolderPath(source, FileNameOfItem(*list.item(row)));
            const std::string shown = Shown(path);
            bool remove = true;
            if (!deleteAll) {
                log_->ShowPending();  // the lines so far are in view while the question waits
                const QString question =
                    QString::fromStdString(FormatText(texts::kMarkedDeleteQuestion, shown.c_str()));
                const MessageBoxes::DeleteAnswer answer = boxes_.AskDelete(&form_, question);
                // Cancel leaves the remaining entries untouched, but the list is still read again
                // and the closing box still shows.
                if (answer == MessageBoxes::DeleteAnswer::Cancel) break;
                deleteAll = answer == MessageBoxes::DeleteAnswer::All;
                // No keeps the file and goes on to the next marked entry.
                remove = answer != MessageBoxes::DeleteAnswer::No;
            }
            if (remove) {
                log_->AppendLine(FormatText(texts::kMarkedDeleting, shown.c_str()));
                // Unlike a move, no identity is passed, so whatever file is at the path now is the
                // one deleted.
                if (DeleteFileChecked(path) != DeleteOutcome::Deleted) {
                    log_->AppendLine(texts::kMarkedDeleteFailed);
                }
            }
        }
        log_->ScrollToEnd();
    }
    log_->ShowPending();
    if (folders_.rereadFileList) folders_.rereadFileList();
    boxes_.Inform(&form_, QString::fromUtf8(texts::kDeleteFinished));
}

}  // namespace kadoro
