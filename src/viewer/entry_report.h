// The file of a source-list entry: its full path, and its report written into the window's log.
#pragma once

#include <string>

#include "app/panel_folders.h"
#include "report/file_info_report.h"

class QListWidget;

namespace kadoro {

// The entry's file name joined to the source folder.
std::string EntryPath(const PanelFolders& folders, int row);

// Empties the log and writes the report of the file at path into it.
FileInfoResult ReportFile(QListWidget& log, const std::string& path);

}  // namespace kadoro
