// SPDX-License-Identifier: GPL-3.0-or-later
// The report of a source-list entry's file, written into the window's log.
#pragma once

#include <string>

#include "report/file_info_report.h"

class QListWidget;

namespace kadoro {

// Empties the log and writes the report of the file at path into it.
FileInfoResult ReportFile(QListWidget& log, const std::string& path);

}  // namespace kadoro
