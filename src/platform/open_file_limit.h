// SPDX-License-Identifier: GPL-3.0-or-later
// The process's file descriptors: how many it may open, and how many are open.
#pragma once

#include <cstddef>

namespace kadoro {

// Raises the soft limit on open files to the hard limit, so that a run can keep many copies
// staged at once. Front ends call it once at start; false when the limit could not be read or
// raised (the run then sizes itself to what there is).
bool RaiseOpenFileLimit();

// The file descriptors this process has open now; a guess where that cannot be counted.
std::size_t CountOpenDescriptors();

}  // namespace kadoro
