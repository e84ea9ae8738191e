// Entry paths and their reports.
#include "viewer/entry_report.h"

#include "app/list_box_log_sink.h"
#include "platform/path_text.h"

namespace kadoro {

std::string EntryPath(const PanelFolders& folders, int row) {
    return JoinFolderPath(folders.source(), folders.fileNameAt(row));
}

FileInfoResult ReportFile(QListWidget& log, const std::string& path) {
    ListBoxLogSink sink(log);
    return ShowFileInfo(path, sink, FormatTimeStampWithCLibrary);
}

}  // namespace kadoro
