// SPDX-License-Identifier: GPL-3.0-or-later
// Appending lumo's trace records.
#include "trace_writer.h"

#include <fcntl.h>
#include <unistd.h>

#include <QtGlobal>

#include "trace_record.h"

namespace kadoro::lumo {

TraceWriter TraceWriter::FromEnvironment() {
    const QByteArray path = qgetenv("LUMO_TRACE");
    if (path.isEmpty()) return TraceWriter(UniqueFd());
    return TraceWriter(
        UniqueFd(::open(path.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600)));
}

void TraceWriter::Write(const QByteArray& tag, const QByteArray& data) const {
    if (!fd_) return;
    const QByteArray record = EncodeTraceRecord({MonotonicNanoseconds(), tag, data});
    // O_APPEND puts the one write at the end as a whole; a short write of a trace is not
    // worth more than dropping the rest of that record.
    [[maybe_unused]] const ssize_t written =
        ::write(fd_.get(), record.constData(), static_cast<size_t>(record.size()));
}

}  // namespace kadoro::lumo
