// SPDX-License-Identifier: GPL-3.0-or-later
// Keeping freed memory with glibc's allocator settings.
#include "platform/memory_reuse.h"

#include <malloc.h>

namespace kadoro {

void KeepFreedMemoryForReuse() {
    // Buffers up to 32 MiB come from the heap and stay there once freed, up to 128 MiB of it;
    // larger ones are still mapped on their own. A run holds a few photographs at a time.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 128 << 20);
}

}  // namespace kadoro
