// SPDX-License-Identifier: GPL-3.0-or-later
// Reading back lumo's trace file in tests and benchmarks.
#pragma once

#include <QByteArray>

#include <string>
#include <vector>

#include "trace_record.h"

namespace kadoro::test {

using lumo::TraceRecord;

// Every whole record in the file, in order; none when it is missing.
std::vector<TraceRecord> ReadLumoTrace(const std::string& path);
// The data of the records with this tag, in order.
std::vector<QByteArray> TraceData(const std::vector<TraceRecord>& records, const QByteArray& tag);

}  // namespace kadoro::test
