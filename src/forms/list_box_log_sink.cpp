// SPDX-License-Identifier: GPL-3.0-or-later
// Log lines into the log list.
#include "forms/list_box_log_sink.h"

#include <QListWidget>

#include "common/display_text.h"

namespace kadoro {

// With no items there is no last one to scroll to, so an empty log is left as it is.
void ScrollLogToEnd(QListWidget& log) {
    if (log.count() > 0)
        log.scrollToItem(log.item(log.count() - 1), QAbstractItemView::PositionAtTop);
}

void ListBoxLogSink::Clear() {
    list_.clear();
}

void ListBoxLogSink::AppendLine(const std::string& line) {
    // Each call adds one item at once, unlike the batched queued sink, so this sink belongs on the
    // window's thread.
    list_.addItem(QString::fromStdString(LogLineForDisplay(line)));
}

void ListBoxLogSink::ScrollToEnd() {
    ScrollLogToEnd(list_);
}

}  // namespace kadoro
