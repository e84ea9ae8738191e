// SPDX-License-Identifier: GPL-3.0-or-later
// A log sink that writes straight into the window's log list, for work on the window's thread.
#pragma once

#include "common/log_sink.h"

class QListWidget;

namespace kadoro {

// Scrolls the log so that its last line is the top line, as far as the list can scroll.
void ScrollLogToEnd(QListWidget& log);

class ListBoxLogSink : public LogSink {
public:
    explicit ListBoxLogSink(QListWidget& list) : list_(list) {}

    void Clear() override;
    void AppendLine(const std::string& line) override;
    void ScrollToEnd() override;

private:
    QListWidget& list_;
};

}  // namespace kadoro
