// SPDX-License-Identifier: GPL-3.0-or-later
// The job runner's ending when it arrives while the progress dialog is being updated. The dialog
// is not modal, so its setValue runs no pending events of the window: the job's end comes after
// the update, never inside it.
#include "jobs/job_runner.h"

#include <gtest/gtest.h>

#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "forms/form1.h"
#include "gui/gui_test.h"
#include "gui/message_box_doubles.h"

namespace kadoro {
namespace {

// Waits on the job's thread, with a bound, until the window's thread has set flag.
void AwaitFlag(const std::atomic<bool>& flag) {
    for (int i = 0; i < 1000 && !flag; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// Sets its flag when the thread that made it ends. The job's thread ends only after it has
// queued the job's end on the window's thread, so a set flag means that end is waiting there.
struct ThreadEndMark {
    std::atomic<bool>* ended;
    ~ThreadEndMark() { *ended = true; }
};

class JobRunnerTest : public testing::Test {
protected:
    QProgressDialog* Dialog() const {
        return form_.findChild<QProgressDialog*>(QStringLiteral("JobProgress"));
    }

    TForm1 form_;
    RecordingMessageBoxes boxes_;
    JobRunner jobs_{form_};
};

// The last file's progress update shows "2 / 2" on the visible dialog. While its setValue is on
// the stack, the job returns and its thread ends, so that the job's end is pending. That end must
// wait until the update is done with the dialog: the dialog is removed, then the controls come
// back, then the closing box opens, once. Three jobs back to back, as a user runs them.
TEST_F(JobRunnerTest, AnEndThatArrivesDuringAProgressUpdateWaitsForIt) {
    constexpr std::size_t kFiles = 2;
    for (int job = 1; job <= 3; ++job) {
        SCOPED_TRACE("job " + std::to_string(job));
        boxes_.texts.clear();
        std::atomic<bool> dialogShown{false};
        std::atomic<bool> lastFileDone{false};
        std::atomic<bool> threadEnded{false};
        std::vector<std::string> seenAtEnd;

        jobs_.Start(
            kFiles,
            [&](LogSink&, JobProgress& progress, std::stop_token) {
                thread_local ThreadEndMark mark{&threadEnded};
                progress.FileStarted(1, kFiles);
                AwaitFlag(dialogShown);
                progress.FileStarted(2, kFiles);
                AwaitFlag(lastFileDone);
            },
            [&] {
                if (Dialog() != nullptr) seenAtEnd.push_back("dialog still there");
                if (!form_.startButton()->isEnabled()) seenAtEnd.push_back("controls still off");
                boxes_.Inform(&form_, QStringLiteral("変換終了しました."));
            });

        QProgressDialog* dialog = nullptr;
        ASSERT_TRUE(ProcessEventsUntil([&] {
            dialog = Dialog();
            return dialog != nullptr && dialog->isVisible();
        }));
        // Qt runs the pending events inside setValue for a modal dialog only, and a modal one
        // would also keep the window manager's close from the window.
        EXPECT_FALSE(dialog->isModal());
        auto* bar = dialog->findChild<QProgressBar*>();
        ASSERT_NE(bar, nullptr);
        // Runs inside the dialog's setValue.
        QObject::connect(bar, &QProgressBar::valueChanged, bar, [&](int value) {
            if (value != static_cast<int>(kFiles) - 1) return;
            lastFileDone = true;
            for (int i = 0; i < 1000 && !threadEnded; ++i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            // The job's end is pending now; the rest of setValue must not run it.
        });
        dialogShown = true;

        ASSERT_TRUE(ProcessEventsUntil([&] { return !boxes_.texts.empty(); }));
        EXPECT_TRUE(threadEnded) << "the end came while the last update was on the stack";
        EXPECT_EQ(boxes_.texts, std::vector<std::string>{"変換終了しました."});
        EXPECT_EQ(seenAtEnd, std::vector<std::string>{});
        EXPECT_FALSE(jobs_.Running());
        EXPECT_EQ(Dialog(), nullptr);
        EXPECT_TRUE(form_.startButton()->isEnabled());
    }
}

}  // namespace
}  // namespace kadoro
