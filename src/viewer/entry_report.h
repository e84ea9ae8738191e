// The file of a source-list entry: its full path, and its report written into the window's log.
#pragma once

#include <string>

#include "report/file_info_report.h"

class QListWidget;

namespace kadoro {

// The name of the file list's row joined to the folder it lists.
std::string EntryPath(const std::string& sourceFolder, const QListWidget& fileList, int row);

// Empties the log and writes the report of the file at path into it.
FileInfoResult ReportFile(QListWidget& log, const std::string& path);

}  // namespace kadoro
