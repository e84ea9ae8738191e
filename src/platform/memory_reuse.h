// SPDX-License-Identifier: GPL-3.0-or-later
// How the process keeps memory it frees, for runs that allocate a photograph-sized buffer or two
// for every file.
#pragma once

namespace kadoro {

// Keeps freed buffers in the process for the next file instead of handing them back to the
// system at once: with the C library's defaults on Linux, each buffer of a photograph's size is
// mapped afresh and its pages faulted in again, which costs an export to JPEG as much as all its
// copying. Front ends call it once at start.
void KeepFreedMemoryForReuse();

}  // namespace kadoro
