// SPDX-License-Identifier: GPL-3.0-or-later
// Size-limited tmpfs mounts for disk-full tests.
#include "support/small_disk.h"

#include <sys/mount.h>
#include <sys/statvfs.h>

#include <filesystem>

namespace kadoro::test {

SmallDisk::SmallDisk(const std::string& folder, std::size_t bytes) : folder_(folder) {
    // The folder is made first because mount needs an existing mount point. mode=0755 sets the
    // permissions of the new file system's root.
    std::filesystem::create_directories(folder);
    const std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
    // A failed mount, such as one without root, only leaves mounted_ false.
    mounted_ = ::mount("tmpfs", folder.c_str(), "tmpfs", 0, options.c_str()) == 0;
}

std::size_t SmallDisk::UsedBytes() const {
    struct statvfs status {};
    if (::statvfs(folder_.c_str(), &status) != 0) return 0;
    // The used bytes are the blocks in use times the fragment size. A failed statvfs gives 0.
    return static_cast<std::size_t>(status.f_blocks - status.f_bfree) * status.f_frsize;
}

bool SmallDisk::Resize(std::size_t bytes) {
    const std::string options = "size=" + std::to_string(bytes);
    // MS_REMOUNT changes the size limit of the tmpfs already mounted and keeps its files.
    return ::mount("tmpfs", folder_.c_str(), "tmpfs", MS_REMOUNT, options.c_str()) == 0;
}

SmallDisk::~SmallDisk() {
    // MNT_DETACH unmounts even while something still uses the folder.
    if (mounted_) ::umount2(folder_.c_str(), MNT_DETACH);
}

}  // namespace kadoro::test
