// SPDX-License-Identifier: GPL-3.0-or-later
// The Windows heap keeps freed blocks for reuse by itself.
#include "platform/memory_reuse.h"

namespace kadoro {

void KeepFreedMemoryForReuse() {}

}  // namespace kadoro
