// lumo stepping through many large JPEGs over the viewer channel: its memory after the first and
// the last picture, and the time from each FileOpen sent to the picture painted.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

#include "trace_record.h"
#include "viewer/local_viewer_channel.h"

namespace {

using kadoro::lumo::TraceRecord;

// Reads the records lumo appends to its trace as they come.
class TraceFollower {
public:
    explicit TraceFollower(const QString& path) : file_(path) {}

    std::vector<TraceRecord> Next() {
        if (!file_.isOpen() && !file_.open(QIODevice::ReadOnly)) return {};
        pending_ += file_.readAll();
        qsizetype consumed = 0;
        std::vector<TraceRecord> records = kadoro::lumo::DecodeTraceRecords(pending_, &consumed);
        pending_.remove(0, consumed);
        return records;
    }

private:
    QFile file_;
    QByteArray pending_;
};

// Photographs stand-ins: a gradient with grain, so that they compress and decode like photos,
// and a band that differs from file to file.
void WritePictures(const QString& folder, int count, int width, int height) {
    QImage base(width, height, QImage::Format_RGB32);
    QRandomGenerator random(1997);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(base.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const int grain = static_cast<int>(random.bounded(24));
            line[x] = qRgb(x * 200 / width + grain, y * 200 / height + grain, 80 + grain);
        }
    }
    for (int i = 0; i < count; ++i) {
        QImage picture = base;
        QPainter(&picture).fillRect(0, (i * 37) % height, width, height / 10,
                                    QColor::fromHsv((i * 47) % 360, 160, 200));
        picture.save(QStringLiteral("%1/P%2.JPG").arg(folder).arg(i, 7, 10, QChar('0')), "JPG", 90);
    }
}

long ResidentKilobytes(qint64 pid) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').front().toLong();
    }
    return -1;
}

double Milliseconds(std::int64_t nanoseconds) {
    return static_cast<double>(nanoseconds) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const int count = argc > 1 ? std::max(1, std::atoi(argv[1])) : 500;
    const QString lumo =
        argc > 2 ? QString::fromLocal8Bit(argv[2]) : kadoro::DefaultViewerProgram();
    constexpr int kWidth = 3000;
    constexpr int kHeight = 2000;

    QTemporaryDir pictures;
    QTemporaryDir runtime;
    if (!pictures.isValid() || !runtime.isValid()) return 1;
    QFile::setPermissions(runtime.path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QString tracePath = runtime.filePath(QStringLiteral("lumo.trace"));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    qputenv("LUMO_TRACE", QFile::encodeName(tracePath));

    std::printf("lumo bench: writing %d JPEGs of %d x %d...\n", count, kWidth, kHeight);
    std::fflush(stdout);
    WritePictures(pictures.path(), count, kWidth, kHeight);

    kadoro::LocalViewerChannel channel(lumo);
    if (!channel.StartViewer(kadoro::ViewerShow::Normal) || !channel.OpenLink()) {
        std::fprintf(stderr, "lumo bench: cannot start and link %s\n", qPrintable(lumo));
        return 1;
    }
    TraceFollower trace(tracePath);
    qint64 pid = 0;
    std::vector<std::int64_t> latencies;
    long firstRss = -1;
    const QStringList names = QDir(pictures.path()).entryList({"*.JPG"}, QDir::Files, QDir::Name);
    for (const QString& name : names) {
        const QByteArray path = QFile::encodeName(pictures.filePath(name));
        const std::int64_t sent = kadoro::lumo::MonotonicNanoseconds();
        channel.Execute("FileOpen(" + path + ")");
        std::int64_t painted = 0;
        while (painted == 0) {
            for (const TraceRecord& record : trace.Next()) {
                if (record.tag == "pid") pid = record.data.toLongLong();
                if (record.tag == "painted" && record.data == path) painted = record.monotonicNs;
            }
            if (painted == 0) std::this_thread::sleep_for(std::chrono::microseconds(200));
            if (kadoro::lumo::MonotonicNanoseconds() - sent > 30'000'000'000) {
                std::fprintf(stderr, "lumo bench: %s was not painted\n", path.constData());
                return 1;
            }
        }
        latencies.push_back(painted - sent);
        if (firstRss < 0) firstRss = ResidentKilobytes(pid);
    }
    const long lastRss = ResidentKilobytes(pid);
    if (const std::optional<kadoro::ViewerWindow> window = channel.FindWindow()) {
        channel.PostClose(*window);
    }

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
