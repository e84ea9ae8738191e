// SPDX-License-Identifier: GPL-3.0-or-later
// From a click on the main window's "次の画像" to the picture painted in lumo, stepping through
// many large JPEGs: the whole path of a step (the report, the macro, lumo's decode and paint).
#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "app/main_window.h"
#include "channel/local_viewer_channel.h"
#include "forms/form1.h"
#include "forms/message_boxes.h"
#include "lumo_support/bench_pictures.h"
#include "lumo_support/trace_follower.h"
#include "platform/path_text.h"
#include "trace_record.h"

using kadoro::bench::Milliseconds;

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    // At least one picture, so latencies is never empty when its front and sorted entries are
    // read.
    const int count = argc > 1 ? std::max(1, std::atoi(argv[1])) : 100;
    const QString lumo =
        argc > 2 ? QString::fromLocal8Bit(argv[2]) : kadoro::DefaultViewerProgram();
    constexpr int kWidth = 3000;
    constexpr int kHeight = 2000;

    QTemporaryDir pictures;
    // The window gets an INI path inside an empty temporary folder of its own.
    QTemporaryDir config;
    // Made before the window and its channel, so the lumo they start inherits the runtime folder
    // and the trace path.
    kadoro::bench::BenchRuntime runtime;
    if (!pictures.isValid() || !config.isValid() || !runtime.isValid()) return 1;

    std::printf("viewer step bench: writing %d JPEGs of %d x %d...\n", count, kWidth, kHeight);
    std::fflush(stdout);
    kadoro::bench::WritePictures(pictures.path(), count, kWidth, kHeight);

    kadoro::QtMessageBoxes boxes;
    kadoro::MainWindow window(boxes, QFile::encodeName(config.filePath("KADORO.INI")).toStdString(),
                              std::make_unique<kadoro::LocalViewerChannel>(lumo));
    kadoro::TForm1& form = window.form();
    const std::string source = QFile::encodeName(pictures.path()).toStdString();
    if (!window.folders().SetSourceFolder(source)) return 1;
    form.show();
    bool attemptEnded = false;
    // The link attempt runs in the window's events; this flag records that it ended, whether or
    // not it linked.
    QObject::connect(&window.viewerLink(), &kadoro::ViewerLink::linkAttemptEnded,
                     [&attemptEnded] { attemptEnded = true; });
    form.linkButton()->click();
    // WaitForMoreEvents lets each pass sleep up to 50 ms for an event instead of spinning.
    while (!attemptEnded)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    // An ended attempt may have failed, so the link state is checked on its own.
    if (!window.viewerState().linked()) {
        std::fprintf(stderr, "viewer step bench: cannot start and link %s\n", qPrintable(lumo));
        return 1;
    }
    form.sourceFileList()->setCurrentRow(0);

    kadoro::bench::TraceFollower trace(runtime.tracePath());
    std::vector<std::int64_t> latencies;
    // One step per row of the list; each step waits for the path of the row it counts to be
    // painted.
    for (int row = 0; row < form.sourceFileList()->count(); ++row) {
        const QByteArray path = QByteArray::fromStdString(window.sourceFiles().PathAt(row));
        const std::int64_t clicked = kadoro::lumo::MonotonicNanoseconds();
        form.nextButton()->click();
        const std::int64_t painted =
            kadoro::bench::WaitForPainted(trace, path, [] { QApplication::processEvents(); });
        if (painted == 0) {
            std::fprintf(stderr, "viewer step bench: %s was not painted\n", path.constData());
            return 1;
        }
        latencies.push_back(painted - clicked);
    }
    form.unlinkButton()->click();

    // The first step also loads lumo's JPEG decoder; the others show the steady pace.
    const double first = Milliseconds(latencies.front());
    std::sort(latencies.begin(), latencies.end());
    // The index is share * (n - 1), cut down to a whole number: with 100 pictures 0.5 gives 49,
    // 0.95 gives 94 and 1.0 gives 99, the max.
    const auto at = [&](double share) {
        return Milliseconds(latencies[static_cast<std::size_t>(share * (latencies.size() - 1))]);
    };
    std::printf(
        "click on 次の画像 to picture painted in lumo, %zu pictures of %d x %d: "
        "first %.1f ms, median %.1f ms, 95th percentile %.1f ms, max %.1f ms\n",
        latencies.size(), kWidth, kHeight, first, at(0.5), at(0.95), at(1.0));
    return 0;
}
