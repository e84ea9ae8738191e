// SPDX-License-Identifier: GPL-3.0-or-later
// What kadoro-cli convert says beside the log: each failure's reason, progress, a closing
// summary, and the log as JSON objects for scripts.
#pragma once

#include <chrono>
#include <map>
#include <string>
#include <system_error>
#include <vector>

#include "cli/file_record.h"
#include "cli/printing_log_sink.h"
#include "cli/progress_line.h"
#include "convert/run_driver.h"

namespace kadoro::cli {

struct ReportOptions {
    bool quiet = false;     // nothing on standard error but errors
    bool json = false;      // JSON objects on standard output instead of the log
    bool progress = false;  // a progress line on standard error, redrawn in place
};

// Stands between the run and the printing sink: it passes the log on (or, with json, prints
// each file's records instead), reads each file's records back from its log lines when the
// file is finished, and says each failure's reason on standard error as it happens. The log's
// lines reach it whole, one call each, so a name with a newline in it stays one name.
class RunReport : public LogSink, public RunObserver {
public:
    RunReport(PrintingLogSink& out, const RunRequest& request, ReportOptions options);

    void Clear() override {}
    void AppendLine(const std::string& line) override;
    void ScrollToEnd() override;

    void FileStarted(const FileProgress& progress) override;
    void FileFinished(const FileProgress& progress, const FileResult& result) override;
    void CopyFailure(const std::string& sourcePath, std::error_code error) override;

    // Takes the progress line away, for good.
    void EndProgress();
    // Unless quiet, writes the closing summary; failuresBefore counts what failed before the run
    // began.
    void PrintSummary(const RunSummary& summary, int failuresBefore);

private:
    void Record(const FileRecord& record);
    void ApplyLine(FileRecord& record, const std::string& line);

    PrintingLogSink& out_;
    const RunRequest& request_;
    const ReportOptions options_;
    const bool logOnTerminal_;
    const std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
    // The lines since the last file finished: the next file's, since its lines reach the sink
    // whole before it is said to be finished, and no line of the file after it before then.
    std::vector<std::string> lines_;
    // The system's errors of copies that failed, by source path, until their records are made.
    std::map<std::string, std::error_code> copyFailures_;
    int copies_ = 0;
    int deleted_ = 0;
    ProgressLine progress_;
};

}  // namespace kadoro::cli
