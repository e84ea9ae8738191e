// SPDX-License-Identifier: GPL-3.0-or-later
// Encoding and decoding lumo's trace records.
#include "trace_record.h"

#include <QtEndian>

#include <ctime>

namespace kadoro::lumo {
namespace {

constexpr qsizetype kLengthSize = 4;
constexpr qsizetype kTimeSize = 8;
// A record is never larger than a macro and its tag; anything beyond is a broken file.
constexpr quint32 kMaxRecordSize = 1024 * 1024;

}  // namespace

QByteArray EncodeTraceRecord(const TraceRecord& record) {
    QByteArray bytes(kLengthSize + kTimeSize, '\0');
    // The length counts the time, the tag, the space and the data, but not itself: tag "pid" with
    // data "42" gives 8 + 3 + 1 + 2 = 14.
    qToBigEndian(static_cast<quint32>(kTimeSize + record.tag.size() + 1 + record.data.size()),
                 bytes.data());
    qToBigEndian(static_cast<qint64>(record.monotonicNs), bytes.data() + kLengthSize);
    bytes += record.tag;
    bytes += ' ';
    bytes += record.data;
    return bytes;
}

std::vector<TraceRecord> DecodeTraceRecords(QByteArrayView bytes, qsizetype* consumed) {
    std::vector<TraceRecord> records;
    qsizetype offset = 0;
    // Fewer than 4 bytes left cannot hold a length, so decoding stops there.
    while (bytes.size() - offset >= kLengthSize) {
        const quint32 length = qFromBigEndian<quint32>(bytes.data() + offset);
        // A length below 9 cannot hold the time and the space, and one above the cap marks the
        // file broken. Decoding stops there rather than skipping ahead.
        if (length < kTimeSize + 1 || length > kMaxRecordSize) break;
        // A record cut off at the end stops decoding with offset at its start, so consumed shows
        // where to resume once more bytes arrive.
        if (bytes.size() - offset - kLengthSize < static_cast<qsizetype>(length)) break;
        const QByteArrayView body = bytes.sliced(offset + kLengthSize, length);
        const QByteArrayView text = body.sliced(kTimeSize);
        // The first space splits the record: the tag cannot contain a space, but the data may.
        const qsizetype space = text.indexOf(' ');
        if (space < 0) break;
        records.push_back(TraceRecord{qFromBigEndian<qint64>(body.data()),
                                      text.first(space).toByteArray(),
                                      text.sliced(space + 1).toByteArray()});
        offset += kLengthSize + static_cast<qsizetype>(length);
    }
    if (consumed != nullptr) *consumed = offset;
    return records;
}

std::int64_t MonotonicNanoseconds() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    // Whole seconds are scaled to nanoseconds and the nanosecond part is added.
    return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

}  // namespace kadoro::lumo
