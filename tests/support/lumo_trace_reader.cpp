// SPDX-License-Identifier: GPL-3.0-or-later
// Reading lumo's trace.
#include "support/lumo_trace_reader.h"

#include <QFile>

namespace kadoro::test {
namespace {

// Far more than any test writes; a larger file is read up to here.
constexpr qint64 kMaxTraceSize = 256 * 1024 * 1024;

}  // namespace

std::vector<TraceRecord> ReadLumoTrace(const std::string& path) {
    QFile file(QFile::decodeName(QByteArray::fromStdString(path)));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return lumo::DecodeTraceRecords(file.read(kMaxTraceSize));
}

std::vector<QByteArray> TraceData(const std::vector<TraceRecord>& records, const QByteArray& tag) {
    std::vector<QByteArray> data;
    for (const TraceRecord& record : records) {
        if (record.tag == tag) data.push_back(record.data);
    }
    return data;
}

}  // namespace kadoro::test
