// SPDX-License-Identifier: GPL-3.0-or-later
// Reports of source-list entries.
#include "viewer/entry_report.h"

#include <QListWidget>

#include "forms/list_box_log_sink.h"

namespace kadoro {

FileInfoResult ReportFile(QListWidget& log, const std::string& path) {
    ListBoxLogSink sink(log);
    return ShowFileInfo(path, sink, FormatTimeStampWithCLibrary);
}

}  // namespace kadoro
