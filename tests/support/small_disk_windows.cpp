// SPDX-License-Identifier: GPL-3.0-or-later
// Windows has no small disk to mount for a test: every SmallDisk is unmounted, and the tests
// that need one skip.
#include "support/small_disk.h"

namespace kadoro::test {

SmallDisk::SmallDisk(const std::string& folder, std::size_t) : folder_(folder) {}

SmallDisk::~SmallDisk() = default;

std::size_t SmallDisk::UsedBytes() const {
    return 0;
}

bool SmallDisk::Resize(std::size_t) {
    return false;
}

}  // namespace kadoro::test
