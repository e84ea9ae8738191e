// SPDX-License-Identifier: GPL-3.0-or-later
// lumo stepping through many large JPEGs over the viewer channel: its memory after the first and
// the last picture, and the time from each FileOpen sent to the picture painted.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "channel/local_viewer_channel.h"
#include "lumo_support/bench_pictures.h"
#include "lumo_support/trace_follower.h"
#include "trace_record.h"

using kadoro::bench::Milliseconds;
using kadoro::bench::ResidentKilobytes;
using kadoro::bench::TraceFollower;
using kadoro::lumo::TraceRecord;

// The count is raised to at least 1, so that at least one picture is written and timed even when
// the argument is 0 or not a number.
int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const int count = argc > 1 ? std::max(1, std::atoi(argv[1])) : 500;
    const QString lumo =
        argc > 2 ? QString::fromLocal8Bit(argv[2]) : kadoro::DefaultViewerProgram();
    constexpr int kWidth = 3000;
    constexpr int kHeight = 2000;

    // BenchRuntime sets XDG_RUNTIME_DIR and LUMO_TRACE in its constructor, so it must exist before
    // the channel starts lumo below; only then does lumo inherit the private folder and the trace
    // path.
    QTemporaryDir pictures;
    kadoro::bench::BenchRuntime runtime;
    if (!pictures.isValid() || !runtime.isValid()) return 1;

    std::printf("lumo bench: writing %d JPEGs of %d x %d...\n", count, kWidth, kHeight);
    // Flushed so the message shows before the slow writing starts, even when stdout is a pipe and
    // not a terminal.
    std::fflush(stdout);
    kadoro::bench::WritePictures(pictures.path(), count, kWidth, kHeight);

    kadoro::LocalViewerChannel channel(lumo);
    if (!channel.StartViewer(kadoro::ViewerShow::Normal) || !channel.OpenLink()) {
        std::fprintf(stderr, "lumo bench: cannot start and link %s\n", qPrintable(lumo));
        return 1;
    }
    // The follower opens the trace only on its first Next, and tries again on each later call, so
    // it may be made before lumo has written anything.
    TraceFollower trace(runtime.tracePath());
    qint64 pid = 0;
    std::vector<std::int64_t> latencies;
    // -1 means not yet read; ResidentKilobytes also gives -1 when it cannot read, in which case
    // the next picture tries again.
    long firstRss = -1;
    // The zero-padded names sort in the order they were written, P0000000.JPG first.
    const QStringList names = QDir(pictures.path()).entryList({"*.JPG"}, QDir::Files, QDir::Name);
    for (const QString& name : names) {
        const QByteArray path = QFile::encodeName(pictures.filePath(name));
        const std::int64_t sent = kadoro::lumo::MonotonicNanoseconds();
        channel.Execute("FileOpen(" + path.toStdString() + ")");
        const std::int64_t painted =
            kadoro::bench::WaitForPainted(trace, path, {}, [&](const TraceRecord& record) {
                if (record.tag == "pid") pid = record.data.toLongLong();
            });
        if (painted == 0) {
            std::fprintf(stderr, "lumo bench: %s was not painted\n", path.constData());
            return 1;
        }
        latencies.push_back(painted - sent);
        if (firstRss < 0) firstRss = ResidentKilobytes(pid);
    }
    const long lastRss = ResidentKilobytes(pid);
    if (const std::optional<kadoro::ViewerWindow> window = channel.FindWindow()) {
        channel.PostClose(*window);
    }

    // Sorted as a copy; with 500 pictures the median is sorted[250] and the max is the last entry.
    std::vector<std::int64_t> sorted = latencies;
    std::sort(sorted.begin(), sorted.end());
    std::printf(
        "lumo memory (VmRSS): after the first picture %ld KiB, after picture %zu %ld KiB, "
        "growth %ld KiB\n",
        firstRss, latencies.size(), lastRss, lastRss - firstRss);
    std::printf("FileOpen sent to picture painted, %zu pictures: median %.1f ms, max %.1f ms\n",
                sorted.size(), Milliseconds(sorted[sorted.size() / 2]),
                Milliseconds(sorted.back()));
    return 0;
}
