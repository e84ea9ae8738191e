// Entry paths and their reports.
#include "viewer/entry_report.h"

#include <QListWidget>

#include "folders/file_list_items.h"
#include "forms/list_box_log_sink.h"
#include "platform/path_text.h"

namespace kadoro {

std::string EntryPath(const std::string& sourceFolder, const QListWidget& fileList, int row) {
    return JoinFolderPath(sourceFolder, FileNameOfItem(*fileList.item(row)));
}

FileInfoResult ReportFile(QListWidget& log, const std::string& path) {
    ListBoxLogSink sink(log);
    return ShowFileInfo(path, sink, FormatTimeStampWithCLibrary);
}

}  // namespace kadoro
