// SPDX-License-Identifier: GPL-3.0-or-later
// Following lumo's trace while it grows, and lumo's memory, for the viewer benchmarks.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <chrono>
#include <cstdint>
#include <functional>
#include <thread>
#include <vector>

#include "trace_record.h"

namespace kadoro::bench {

// Reads the records lumo appends to its trace as they come.
class TraceFollower {
public:
    explicit TraceFollower(const QString& path) : file_(path) {}

    std::vector<lumo::TraceRecord> Next() {
        if (!file_.isOpen() && !file_.open(QIODevice::ReadOnly)) return {};
        pending_ += file_.readAll();
        qsizetype consumed = 0;
        std::vector<lumo::TraceRecord> records = lumo::DecodeTraceRecords(pending_, &consumed);
        pending_.remove(0, consumed);
        return records;
    }

private:
    QFile file_;
    QByteArray pending_;
};

// A private runtime folder and trace file that every lumo the benchmark starts inherits.
class BenchRuntime {
public:
    BenchRuntime() {
        QFile::setPermissions(folder_.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                  QFileDevice::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(folder_.path()));
        qputenv("LUMO_TRACE", QFile::encodeName(tracePath()));
    }
    bool isValid() const { return folder_.isValid(); }
    QString tracePath() const { return folder_.filePath(QStringLiteral("lumo.trace")); }

private:
    QTemporaryDir folder_;
};

// Waits until lumo's trace says it painted path, calling pump in between (the window's events,
// where there is a window); the paint's time stamp, or 0 after 30 seconds without it. Every
// record read on the way goes to seen.
inline std::int64_t WaitForPainted(TraceFollower& trace, const QByteArray& path,
                                   const std::function<void()>& pump,
                                   const std::function<void(const lumo::TraceRecord&)>& seen = {}) {
    const std::int64_t start = lumo::MonotonicNanoseconds();
    while (lumo::MonotonicNanoseconds() - start < 30'000'000'000) {
        if (pump) pump();
        for (const lumo::TraceRecord& record : trace.Next()) {
            if (seen) seen(record);
            if (record.tag == "painted" && record.data == path) return record.monotonicNs;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return 0;
}

// The resident memory of the process, in KiB; -1 when it cannot be read.
inline long ResidentKilobytes(qint64 pid) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').front().toLong();
    }
    return -1;
}

inline double Milliseconds(std::int64_t nanoseconds) {
    return static_cast<double>(nanoseconds) / 1e6;
}

}  // namespace kadoro::bench
