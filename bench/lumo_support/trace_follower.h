// Following lumo's trace while it grows, and lumo's memory, for the viewer benchmarks.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cstdint>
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
