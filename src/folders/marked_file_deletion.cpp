// SPDX-License-Identifier: GPL-3.0-or-later
// Deleting the marked files with the core's checked delete.
#include "folders/marked_file_deletion.h"

#include <string>

#include "common/display_text.h"
#include "common/format_text.h"
#include "common/system_texts.h"
#include "folders/folder_panel.h"
#include "folders/source_file_list.h"
#include "forms/message_boxes.h"
#include "forms/queued_log_sink.h"
#include "platform/file_operations.h"

namespace kadoro {

MarkedFileDeletion::MarkedFileDeletion(QWidget& window, QueuedLogSink& log, MessageBoxes& boxes,
                                       SourceFileList& files, FolderPanel& folders)
    : window_(window), log_(log), boxes_(boxes), files_(files), folders_(folders) {}

void MarkedFileDeletion::DeleteMarked() {
    // Only the first "All" answer is needed: deleteAll then skips every later question.
    log_.Clear();
    bool deleteAll = false;
    // The count is read again for every entry.
    for (int row = 0; row < files_.count(); ++row) {
        if (files_.IsMarked(row)) {
            const std::string path = files_.PathAt(row);
            const std::string shown = PathForDisplay(path);
            bool remove = true;
            if (!deleteAll) {
                log_.ShowPending();  // the lines so far are in view while the question waits
                const QString question =
                    QString::fromStdString(FormatText(texts::kMarkedDeleteQuestion, shown.c_str()));
                const MessageBoxes::DeleteAnswer answer = boxes_.AskDelete(&window_, question);
                // Cancel stops at this file. Files already deleted stay deleted, and the list is
                // still read again below.
                if (answer == MessageBoxes::DeleteAnswer::Cancel) break;
                deleteAll = answer == MessageBoxes::DeleteAnswer::All;
                // "No" leaves remove false, which skips this file only.
                remove = answer != MessageBoxes::DeleteAnswer::No;
            }
            if (remove) {
                log_.AppendLine(FormatText(texts::kMarkedDeleting, shown.c_str()));
                // A failed delete adds a line to the log, and the loop goes on with the next row.
                if (DeleteFileChecked(path) != DeleteOutcome::Deleted) {
                    log_.AppendLine(texts::kMarkedDeleteFailed);
                }
            }
        }
        // The log is scrolled for every row, marked or not.
        log_.ScrollToEnd();
    }
    log_.ShowPending();
    // The list is read again from disk, so deleted files vanish and no marks remain. Any
    // unreadable-folder message comes before the finished message.
    folders_.RereadFileList();
    boxes_.Inform(&window_, QString::fromUtf8(texts::kDeleteFinished));
}

}  // namespace kadoro
