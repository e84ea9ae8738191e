// SPDX-License-Identifier: GPL-3.0-or-later
// How long each control of the main window takes to answer while lumo is stopped (SIGSTOP): the
// time from a click to the click's handler having returned and the window's next event having
// run, for every viewer control, with the viewer linked and then stopped.
//   kadoro_viewer_stopped_bench LUMO_PROGRAM
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include <signal.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "app/main_window.h"
#include "channel/local_viewer_channel.h"
#include "forms/form2.h"
#include "forms/message_boxes.h"
#include "lumo_support/bench_pictures.h"

namespace {

// Every message is dropped and every delete question answered Cancel, so no box stays open in the
// middle of the timed clicks.
class SilentBoxes : public kadoro::MessageBoxes {
public:
    void Inform(QWidget*, const QString&) override {}
    DeleteAnswer AskDelete(QWidget*, const QString&) override { return DeleteAnswer::Cancel; }
};

// Runs the event loop for the given time, each pass taking at most 10 ms.
void RunEventsFor(int milliseconds) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < milliseconds)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
}

// The click, then one pass of the event loop: a window that waited for the viewer would show
// the wait here.
double MillisecondsToAnswer(const std::function<void()>& click) {
    QElapsedTimer timer;
    timer.start();
    click();
    bool ran = false;
    // The zero-time timer only fires on a later pass of the loop, so the wait ends once the
    // click's handler has returned and the loop has run again.
    QTimer::singleShot(0, [&ran] { ran = true; });
    while (!ran)
        QApplication::processEvents(QEventLoop::AllEvents);
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

// The newest process running program (started detached, so it is no child of this one).
pid_t NewestProcessOf(const QString& program) {
    // canonicalFilePath resolves links, as /proc/PID/exe names the real file.
    const QByteArray wanted = QFile::encodeName(QFileInfo(program).canonicalFilePath());
    pid_t newest = 0;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool number = false;
        const pid_t pid = static_cast<pid_t>(entry.toLong(&number));
        // Entries of /proc whose names are not numbers are not processes.
        if (!number) continue;
        const QString exe = QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(pid));
        // The highest matching pid is the one kept as the newest; 0 stays when no process matches.
        if (QFile::encodeName(exe) == wanted) newest = std::max(newest, pid);
    }
    return newest;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s LUMO_PROGRAM\n", argv[0]);
        return 64;
    }
    QTemporaryDir scratch;
    // Four pictures give next, previous, last and first somewhere to go, and row 1 for the double
    // click.
    kadoro::bench::WritePictures(scratch.path(), 4, 1200, 900);
    SilentBoxes boxes;
    kadoro::MainWindow window(
        boxes, QFile::encodeName(scratch.filePath("KADORO.INI")).toStdString(),
        std::make_unique<kadoro::LocalViewerChannel>(QString::fromLocal8Bit(argv[1])));
    kadoro::TForm1& form = window.form();
    window.folders().SetSourceFolder(QFile::encodeName(scratch.path()).toStdString());
    form.show();
    form.linkButton()->click();
    QElapsedTimer linking;
    linking.start();
    // Waits up to 10 seconds for the link, with passes of at most 20 ms.
    while (!window.viewerState().linked() && linking.elapsed() < 10000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    if (!window.viewerState().linked()) {
        std::fprintf(stderr, "viewer stopped bench: cannot link %s\n", argv[1]);
        return 1;
    }
    // A second of events after the link lets the work it queued finish before lumo is stopped, so
    // that work does not land in the timings.
    RunEventsFor(1000);
    form.sourceFileList()->setCurrentRow(0);

    // lumo runs detached, so it is found through /proc by its program file rather than as a child.
    const pid_t lumo = NewestProcessOf(QString::fromLocal8Bit(argv[1]));
    // SIGSTOP keeps lumo alive but reading and answering nothing, so every control below meets a
    // viewer that does not answer.
    if (lumo <= 0 || ::kill(lumo, SIGSTOP) != 0) {
        std::fprintf(stderr, "viewer stopped bench: cannot find and stop lumo\n");
        return 1;
    }

    kadoro::TForm2& toolbar = window.browseMode().toolbar();
    // The order counts: browse mode comes before the toolbar clicks that need it, and unlink comes
    // last.
    const std::vector<std::pair<const char*, std::function<void()>>> clicks = {
        {"next", [&] { form.nextButton()->click(); }},
        {"previous", [&] { form.previousButton()->click(); }},
        {"last", [&] { form.lastButton()->click(); }},
        {"first", [&] { form.firstButton()->click(); }},
        {"zoom in", [&] { form.zoomInButton()->click(); }},
        {"actual size", [&] { form.actualSizeButton()->click(); }},
        {"zoom out", [&] { form.zoomOutButton()->click(); }},
        {"rotate left", [&] { form.rotateLeftButton()->click(); }},
        {"rotate right", [&] { form.rotateRightButton()->click(); }},
        {"mark", [&] { form.markButton()->click(); }},
        {"open (double-click)",
         [&] {
             // The double click is made by choosing row 1 and emitting the list's
             // itemDoubleClicked signal itself.
             form.sourceFileList()->setCurrentRow(1);
             emit form.sourceFileList()->itemDoubleClicked(form.sourceFileList()->item(1));
         }},
        {"window watch tick", [&] { window.viewerLink().WatchViewerWindow(); }},
        {"browse mode", [&] { form.browseModeButton()->click(); }},
        {"toolbar next", [&] { toolbar.nextButton()->click(); }},
        {"toolbar close", [&] { toolbar.closeButton()->click(); }},
        {"unlink", [&] { form.unlinkButton()->click(); }},
    };
    double slowest = 0;
    std::printf("%-20s %s\n", "control", "ms to answer, lumo stopped");
    for (const auto& [name, click] : clicks) {
        const double ms = MillisecondsToAnswer(click);
        slowest = std::max(slowest, ms);
        std::printf("%-20s %8.2f\n", name, ms);
    }
    std::printf("%-20s %8.2f\n", "slowest", slowest);
    ::kill(lumo, SIGCONT);
    // After SIGCONT, three seconds of events let lumo read what was sent to it while stopped, the
    // unlink's close among it.
    RunEventsFor(3000);
    ::kill(lumo, SIGTERM);  // should the unlink's close not have reached it
    return 0;
}
