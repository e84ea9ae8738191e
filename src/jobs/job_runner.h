// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's background jobs (the conversion run and the copy and move of marked files):
// one at a time on a thread of its own, with the same progress dialog, cancel button and rules.
#pragma once

#include <QObject>
#include <QPointer>

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <stop_token>
#include <string>
#include <thread>

class QProgressDialog;

namespace kadoro {

class JobRunner;
class LogSink;
class QueuedLogSink;
class TForm1;

// Tells the window, from the job's thread, which file the job has taken up. The window looks a
// tenth of a second after a file starts, and not again before then, so that thousands of small
// files do not flood it with updates.
class JobProgress {
public:
    explicit JobProgress(JobRunner& runner) : runner_(runner) {}

    // number counts from 1.
    void FileStarted(std::size_t number, std::size_t count);

private:
    JobRunner& runner_;
    std::atomic<std::size_t> number_{0};
    std::atomic<std::size_t> count_{0};
    std::atomic<bool> posted_{false};
};

class JobRunner : public QObject {
    Q_OBJECT

public:
    // The job's log lines go to the form's log.
    explicit JobRunner(TForm1& form);
    // A job still running is stopped after the file at hand and waited for.
    ~JobRunner() override;

    using Work = std::function<void(LogSink& log, JobProgress& progress, std::stop_token stop)>;

    // Runs work on a thread of its own. Meanwhile the window's operation controls are off, and
    // a progress dialog ("n / N" of fileCount) with a cancel button appears above the window when
    // the job takes longer than half a second. Cancel, like the window's close box, stops the job
    // after the file at hand. Once work has returned, its log lines shown and the controls back,
    // finished runs on the window's thread. Nothing starts while a job runs.
    void Start(std::size_t fileCount, Work work, std::function<void()> finished);

    bool Running() const { return worker_.joinable(); }
    // Asks the running job to stop after the file at hand.
    void RequestStop();

    QueuedLogSink& log() { return *log_; }
    // Writes line as the log's last line and shows it at once; for a job's closing words.
    void EndLogWith(const std::string& line);

private:
    friend class JobProgress;

    void ShowProgress(std::size_t number, std::size_t count);
    // Removes the dialog and runs the finishing step.
    void Finish();

    TForm1& form_;
    std::unique_ptr<QueuedLogSink> log_;
    JobProgress progress_;
    QPointer<QProgressDialog> dialog_;
    std::function<void()> finished_;
    std::stop_source stop_;
    std::thread worker_;
};

}  // namespace kadoro
