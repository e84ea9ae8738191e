// SPDX-License-Identifier: GPL-3.0-or-later
// One conversion run over the selected files of the source file list.
#pragma once

#include <cstddef>
#include <stop_token>
#include <string>
#include <system_error>
#include <vector>

#include "common/log_sink.h"
#include "convert/conversion_context.h"
#include "convert/run_plan.h"

namespace kadoro {

// Where one file stands in the run.
struct FileProgress {
    std::size_t number = 0;  // 1 for the first file the run takes up
    std::size_t count = 0;   // files the run takes up (see PlanRun)
    std::string name;
    std::string folder;  // the folder it lies in
};

enum class FileOutcome {
    Converted,     // its converter succeeded
    Failed,        // its converter failed and logged why
    NotConverted,  // no converter takes its kind: only its name line is logged
    Stopped,       // the run stopped inside it (a .REL index): the images before are converted
};

struct FileResult {
    FileOutcome outcome = FileOutcome::NotConverted;
    int code = 0;  // its converter's historic result code; 0 when it had none
};

// Follows a run, for a front end that shows progress or reports. Every call comes on the run's
// thread.
class RunObserver {
public:
    virtual ~RunObserver() = default;
    // A file is taken up.
    virtual void FileStarted(const FileProgress& /*progress*/) {}
    // A file is done, its copies durable and its log lines written. Calls come in run order,
    // a little after the file's start: copies commit in groups.
    virtual void FileFinished(const FileProgress& /*progress*/, const FileResult& /*result*/) {}
    // Why the copy of a source (the file at hand, or an image of its index) could not be made,
    // as the system said, where the run knows it; before that file is finished.
    virtual void CopyFailure(const std::string& /*sourcePath*/, std::error_code /*error*/) {}
};

struct RunSummary {
    int converted = 0;         // files whose converter succeeded
    int failed = 0;            // files whose converter failed
    std::size_t selected = 0;  // files the run takes up: the selected ones, each photograph once
    std::size_t finished = 0;  // of them, files taken up and finished (stopped ones excluded)
    bool stopped = false;      // the stop request ended the run before its last file
    std::string lastExt;       // upper-cased extension of the last file taken up, "" when none
    // The source file list shows stale entries: sources were deleted, or the copies were made
    // into the listed folder itself (same folder text, compared case-sensitively).
    bool fileListNeedsReread = false;
};

// Empties the log, then for every file of PlanRun's plan in order logs its name and hands it to
// the converter of its extension (.REL, .J6I, .JPG or .JPEG, any letter case); other files get only
// their name line. A failing file never stops the run. A stop request is honoured between files and
// between the images of an index; the copies made until then are committed and logged. With
// options.dryRun the log is the one the run would write if every copy succeeded, and nothing is
// written anywhere: see RunOptions.
RunSummary RunConversion(const RunRequest& request, LogSink& log, RunObserver* observer = nullptr,
                         std::stop_token stop = {});

}  // namespace kadoro
