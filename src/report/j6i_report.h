// SPDX-License-Identifier: GPL-3.0-or-later
// The camera lines of a .J6I file's information report.
#pragma once

#include <string>

#include "common/log_sink.h"
#include "readers/j6i_header.h"
#include "report/file_info_report.h"

namespace kadoro {

// The four lines of a valid header: shooting date, DSC version, header size, DC version.
void AppendJ6iHeaderLines(const J6iHeader& header, LogSink& log);

FileInfoResult AppendJ6iReport(const std::string& path, LogSink& log);

}  // namespace kadoro
