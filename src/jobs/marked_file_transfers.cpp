// SPDX-License-Identifier: GPL-3.0-or-later
// Copy and move of the marked files, with the core's file operations.
#include "jobs/marked_file_transfers.h"

#include <algorithm>

#include <memory>
#include <utility>
#include <vector>

#include "common/display_text.h"
#include "common/format_text.h"
#include "common/system_texts.h"
#include "folders/folder_panel.h"
#include "folders/source_file_list.h"
#include "forms/form1.h"
#include "forms/message_boxes.h"
#include "forms/queued_log_sink.h"
#include "jobs/job_runner.h"
#include "jobs/job_texts.h"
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

std::string Shown(const std::string& path) {
    return PathForDisplay(path);
}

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

// Runs on the job's thread; a stop request ends the walk between two files. Returns the number
// of marked files done.
std::size_t WalkTransfer(const std::vector<TransferEntry>& entries, std::size_t markedCount,
                         bool move, LogSink& log, JobProgress& progress, std::stop_token stop) {
    std::size_t done = 0;
    for (const TransferEntry& entry : entries) {
        if (stop.stop_requested()) break;
        if (entry.marked) {
            progress.FileStarted(done + 1, markedCount);
            if (move) {
                MoveOne(entry, log);
            } else {
                CopyOne(entry, log);
            }
            ++done;
        }
        log.ScrollToEnd();
    }
    return done;
}

}  // namespace

MarkedFileTransfers::MarkedFileTransfers(TForm1& form, JobRunner& jobs, MessageBoxes& boxes,
                                         SourceFileList& files, FolderPanel& folders)
    : form_(form), jobs_(jobs), boxes_(boxes), files_(files), folders_(folders) {
    connect(form.actions().copyMarked, &QAction::triggered, this, &MarkedFileTransfers::CopyMarked);
    connect(form.actions().moveMarked, &QAction::triggered, this, &MarkedFileTransfers::MoveMarked);
}

void MarkedFileTransfers::CopyMarked() {
    StartTransfer(Transfer::Copy);
}

void MarkedFileTransfers::MoveMarked() {
    StartTransfer(Transfer::Move);
}

void MarkedFileTransfers::StartTransfer(Transfer transfer) {
    if (jobs_.Running()) return;
    // The job sees the list as it is now; the controls that could change it are disabled
    // until the walk ends.
    const std::string destination = folders_.DestinationFolder();
    std::vector<TransferEntry> entries(static_cast<std::size_t>(files_.count()));
    for (int row = 0; row < files_.count(); ++row) {
        TransferEntry& entry = entries[static_cast<std::size_t>(row)];
        entry.marked = files_.IsMarked(row);
        if (!entry.marked) continue;
        const std::string name = files_.NameAt(row);
        entry.source = files_.PathAt(row);
        entry.target = JoinFolderPath(destination, name);
        entry.sourceShown = Shown(entry.source);
        entry.targetShown = Shown(entry.target);
    }

    const auto markedCount = static_cast<std::size_t>(std::count_if(
        entries.begin(), entries.end(), [](const TransferEntry& entry) { return entry.marked; }));

    jobs_.log().Clear();
    const bool move = transfer == Transfer::Move;
    auto done = std::make_shared<std::size_t>(0);
    jobs_.Start(
        markedCount,
        [entries = std::move(entries), markedCount, move, done](LogSink& log, JobProgress& progress,
                                                                std::stop_token stop) {
            *done = WalkTransfer(entries, markedCount, move, log, progress, stop);
        },
        [this, move, markedCount, done] {
            if (move) folders_.RereadFileList();
            std::string closing = move ? texts::kMoveFinished : texts::kCopyFinished;
            if (*done < markedCount) {
                closing = FormatText(move ? texts::kMoveStopped : texts::kCopyStopped, markedCount,
                                     *done);
                jobs_.EndLogWith(closing);
            }
            boxes_.Inform(&form_, QString::fromStdString(closing));
        });
}

}  // namespace kadoro
