// Log lines into the log list.
#include "app/list_box_log_sink.h"

#include <QListWidget>

namespace kadoro {

void ListBoxLogSink::Clear() {
    list_.clear();
}

void ListBoxLogSink::AppendLine(const std::string& line) {
    list_.addItem(QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size())));
}

void ListBoxLogSink::ScrollToEnd() {
    list_.scrollToBottom();
}

}  // namespace kadoro
