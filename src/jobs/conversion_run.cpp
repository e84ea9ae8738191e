// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's conversion run as a background job.
#include "jobs/conversion_run.h"

#include <algorithm>
#include <memory>

#include "common/format_text.h"
#include "common/system_texts.h"
#include "folders/folder_panel.h"
#include "folders/source_file_list.h"
#include "forms/form1.h"
#include "forms/message_boxes.h"
#include "forms/queued_log_sink.h"
#include "jobs/job_runner.h"
#include "jobs/job_texts.h"

namespace kadoro {
namespace {

// The run's files as they are taken up, told to the job's progress.
class ProgressForward : public RunObserver {
public:
    // Passes each file's number and count from the run's observer calls on to the job's progress.
    // It lives on the worker's stack for the length of one RunConversion.
    explicit ProgressForward(JobProgress& progress) : progress_(progress) {}
    void FileStarted(const FileProgress& file) override {
        progress_.FileStarted(file.number, file.count);
    }

private:
    JobProgress& progress_;
};

}  // namespace

ConversionRun::ConversionRun(TForm1& form, JobRunner& jobs, MessageBoxes& boxes,
                             SourceFileList& files, FolderPanel& folders)
    : form_(form), jobs_(jobs), boxes_(boxes), files_(files), folders_(folders) {
    // Connected once here, so each click of the start button calls Start, which ignores clicks
    // while a job runs.
    connect(form_.startButton(), &QPushButton::clicked, this, &ConversionRun::Start);
}

// Filled on the window's thread before the job starts, so the work lambda reads its request rather
// than the form's widgets.
RunRequest ConversionRun::MakeRequest() const {
    RunRequest request;
    request.sourceFolder = files_.folder();
    request.destinationFolder = folders_.DestinationFolder();
    request.files = files_.Entries();
    request.options.schemeIndex = form_.schemeBox()->currentIndex();
    request.options.deleteSource = form_.deleteSourceBox()->isChecked();
    request.options.skipIdentical = form_.skipIdenticalBox()->isChecked();
    request.options.toJpeg = form_.toJpegBox()->isChecked();
    return request;
}

void ConversionRun::Start() {
    if (jobs_.Running()) return;
    RunRequest request = MakeRequest();
    // The selected count only sizes the progress dialog at first. ShowProgress later sets the
    // maximum to the count the run reports.
    const auto selected = std::count_if(request.files.begin(), request.files.end(),
                                        [](const FileListEntry& entry) { return entry.selected; });
    // Shared because the work writes it on the worker thread, and Finish reads it on the window's
    // thread after the job ends. Both lambdas hold it, so it outlives Start.
    auto summary = std::make_shared<RunSummary>();
    jobs_.Start(
        static_cast<std::size_t>(selected),
        [request = std::move(request), summary](LogSink& log, JobProgress& progress,
                                                std::stop_token stop) {
            ProgressForward forward(progress);
            *summary = RunConversion(request, log, &forward, stop);
        },
        [this, summary] { Finish(*summary); });
}

void ConversionRun::Finish(const RunSummary& summary) {
    // Re-read before the closing box, so the list is current while the box waits.
    if (summary.fileListNeedsReread) folders_.RereadFileList();
    std::string closing = texts::kConversionFinished;
    // Only a stopped run also ends the log with its closing line. The box shows the closing text
    // either way.
    if (summary.stopped) {
        closing = FormatText(texts::kConversionStopped, summary.selected, summary.finished);
        jobs_.EndLogWith(closing);
    }
    boxes_.Inform(&form_, QString::fromStdString(closing));
    emit Finished(summary);
}

}  // namespace kadoro
