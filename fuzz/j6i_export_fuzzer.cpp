// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target: finding the picture inside a .J6I file, and rebuilding an original from an
// exported JPEG file, on arbitrary bytes. A picture found must lie within the bytes, and an
// original rebuilt must carry a bare file name.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "readers/j6i_export_format.h"
#include "readers/j6i_picture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span bytes(data, size);
    if (const auto picture = kadoro::FindJ6iPicture(bytes)) {
        if (picture->begin + 4 > picture->end || picture->end > size) std::abort();
    }
    if (const auto original = kadoro::RebuildJ6iOriginal(bytes)) {
        if (!kadoro::IsBareFileName(original->name)) std::abort();
    }
    return 0;
}
