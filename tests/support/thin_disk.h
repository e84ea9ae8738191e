// SPDX-License-Identifier: GPL-3.0-or-later
// A disk that fails its writes part-way through, as a thin-provisioned disk does when its pool
// runs dry: a file system on a loop device whose sparse backing file is larger than the
// size-limited tmpfs holding it. Blocks written before the limit was set stay readable and
// writable; once the tmpfs is full, every write to a block never written before fails (the loop
// device reports ENOSPC), while the file system still thinks it has room.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "support/device_mount.h"
#include "support/loop_device.h"
#include "support/small_disk.h"

namespace kadoro::test {

struct FileSystemMaker {
    std::string type;                      // for mount(2): "ext4", "xfs"
    std::vector<std::string> mkfsCommand;  // the device's path is appended
    std::string package;                   // the Debian package that has the mkfs
};

class ThinDisk {
public:
    // Makes the file system and mounts it at folder/mnt; its backing file lies in a tmpfs at
    // folder/store, with no limit that matters yet.
    ThinDisk(const std::string& folder, const FileSystemMaker& maker);
    ThinDisk(const ThinDisk&) = delete;
    ThinDisk& operator=(const ThinDisk&) = delete;

    // What this machine lacks to make the disk (a test skips then); empty when nothing is.
    const std::string& missing() const { return missing_; }
    // What went wrong otherwise; empty when nothing did.
    const std::string& failure() const { return failure_; }
    const std::string& mountPoint() const { return mountPoint_; }

    // Unmounts and mounts again: everything written so far is then in place on the device, not
    // only in a journal or log.
    bool Remount();
    // From now on the tmpfs takes only spareBytes more than it holds now.
    bool LimitSpace(std::size_t spareBytes);
    // Unmounts, lifts the limit and mounts the backing file through a new loop device, so that
    // every byte read afterwards comes from the backing file and none from a cache.
    bool Reattach();

private:
    bool Fail(const std::string& what);
    bool AttachAndMount();
    bool Unmount();

    std::string mountPoint_;
    std::string backingFile_;
    FileSystemMaker maker_;
    std::string missing_;
    std::string failure_;
    // Torn down in reverse: the mount, then the loop device, then the tmpfs.
    SmallDisk store_;
    std::unique_ptr<LoopDevice> loop_;
    std::unique_ptr<DeviceMount> mount_;
};

}  // namespace kadoro::test
