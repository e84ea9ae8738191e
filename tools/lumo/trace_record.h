// SPDX-License-Identifier: GPL-3.0-or-later
// The records of lumo's trace file, which tests and benchmarks read back.
#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <cstdint>
#include <vector>

namespace kadoro::lumo {

// Byte layout of one record, so that any bytes in its data survive:
//   0   4  length of what follows, big-endian
//   4   8  CLOCK_MONOTONIC time of the record in nanoseconds, big-endian
//   12  .. the tag (ASCII), one space, then the data
// Tags: "pid" (decimal process id, at start), "link" (a hello was answered), "macro" (the macro
// bytes), "window" (a window message: find, get-rect, set-rect L,T,W,H, raise, close),
// "dropped" (a connection closed for breaking the protocol, and why), "shown" ("WxH path" of
// the image now shown, or "none path"), "text" (after "none": the UTF-8 text shown instead),
// "painted" (the path, once its new picture is on screen).
struct TraceRecord {
    std::int64_t monotonicNs = 0;
    QByteArray tag;
    QByteArray data;
};

QByteArray EncodeTraceRecord(const TraceRecord& record);
// The whole records in bytes, in order; a cut-off or broken record and all after it are left
// out. consumed, when given, receives how many bytes the records returned took.
std::vector<TraceRecord> DecodeTraceRecords(QByteArrayView bytes, qsizetype* consumed = nullptr);

std::int64_t MonotonicNanoseconds();

}  // namespace kadoro::lumo
