// SPDX-License-Identifier: GPL-3.0-or-later
// lumo's trace: records appended to the file that LUMO_TRACE names, for tests and benchmarks.
#pragma once

#include <QByteArray>

#include "platform/unique_fd.h"

namespace kadoro::lumo {

class TraceWriter {
public:
    // Opens the file LUMO_TRACE names for appending; writes nothing when it is unset or cannot
    // be opened.
    static TraceWriter FromEnvironment();

    // Appends one record in a single write, so that it reaches the file at once and whole.
    void Write(const QByteArray& tag, const QByteArray& data) const;

private:
    explicit TraceWriter(UniqueFd fd) : fd_(std::move(fd)) {}
    UniqueFd fd_;
};

}  // namespace kadoro::lumo
