// SPDX-License-Identifier: GPL-3.0-or-later
// A background job's thread, progress dialog and ending.
#include "jobs/job_runner.h"

#include <QMetaObject>
#include <QProgressDialog>
#include <QTimer>

#include <utility>

#include "forms/form1.h"
#include "forms/operation_controls.h"
#include "forms/queued_log_sink.h"

namespace kadoro {

void JobProgress::FileStarted(std::size_t number, std::size_t count) {
    count_ = count;
    number_ = number;
    if (posted_.exchange(true)) return;
    QMetaObject::invokeMethod(
        &runner_,
        [this] {
            QTimer::singleShot(100, &runner_, [this] {
                posted_ = false;
                runner_.ShowProgress(number_, count_);
            });
        },
        Qt::QueuedConnection);
}

JobRunner::JobRunner(TForm1& form)
    : form_(form), log_(std::make_unique<QueuedLogSink>(*form.logList())), progress_(*this) {}

JobRunner::~JobRunner() {
    if (worker_.joinable()) {
        stop_.request_stop();
        worker_.join();
    }
}

void JobRunner::Start(std::size_t fileCount, Work work, std::function<void()> finished) {
    if (Running()) return;
    finished_ = std::move(finished);
    stop_ = std::stop_source();
    SetOperationControlsEnabled(form_, false);
    dialog_ = new QProgressDialog(QString(), QString::fromUtf8("ｷｬﾝｾﾙ"), 0,
                                  static_cast<int>(fileCount), &form_);
    dialog_->setObjectName(QStringLiteral("JobProgress"));
    // Not modal: a modal dialog would keep the window manager's close of the main window from
    // reaching it, and that close stops the job as Cancel does. The window's controls are off
    // meanwhile, and the dialog, the window's own, stays above it.
    dialog_->setAutoClose(false);
    dialog_->setAutoReset(false);
    // Shown only when the job takes longer than this.
    dialog_->setMinimumDuration(500);
    dialog_->setValue(0);
    connect(dialog_, &QProgressDialog::canceled, this, &JobRunner::RequestStop);

    worker_ = std::thread([this, work = std::move(work), stop = stop_.get_token()] {
        work(*log_, progress_, stop);
        QMetaObject::invokeMethod(this, &JobRunner::Finish, Qt::QueuedConnection);
    });
}

void JobRunner::RequestStop() {
    stop_.request_stop();
}

void JobRunner::EndLogWith(const std::string& line) {
    log_->AppendLine(line);
    log_->ScrollToEnd();
    log_->ShowPending();
}

void JobRunner::ShowProgress(std::size_t number, std::size_t count) {
    if (!dialog_) return;
    // A run takes up fewer files than were selected where an index converts its images.
    dialog_->setMaximum(static_cast<int>(count));
    dialog_->setLabelText(QStringLiteral("%1 / %2").arg(number).arg(count));
    dialog_->setValue(static_cast<int>(number) - 1);
}

void JobRunner::Finish() {
    worker_.join();
    log_->ShowPending();
    delete dialog_.data();
    SetOperationControlsEnabled(form_, true);
    if (std::function<void()> finished = std::move(finished_)) finished();
}

}  // namespace kadoro
