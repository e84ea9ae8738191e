// SPDX-License-Identifier: GPL-3.0-or-later
// Read-ahead on Windows: the system reads ahead of a sequential read by itself, and offers no
// call that queues reads of many files at once; the copy's own reads are all there is.
#include "platform/read_ahead.h"

namespace kadoro {

// Never made on Windows; the type only completes the one ReadAhead holds.
class ReadRing {};

ReadAhead::ReadAhead(bool) {}

ReadAhead::~ReadAhead() = default;

void ReadAhead::Add(const std::string&, std::uint64_t) {}

void ReadAhead::Submit() {}

}  // namespace kadoro
