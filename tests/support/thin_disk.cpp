// SPDX-License-Identifier: GPL-3.0-or-later
// The thin disk: tmpfs, sparse backing file, loop device, mkfs and mount.
#include "support/thin_disk.h"

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>

#include <filesystem>

#include "support/run_command.h"

namespace kadoro::test {
namespace {

// The device is far larger than the tmpfs may ever hold, so the file system never runs short of
// space itself. XFS wants at least 300 MiB.
constexpr std::size_t kDeviceBytes = std::size_t{1} << 30;
// Room for what mkfs writes (the XFS log is 64 MiB) before the limit is set.
constexpr std::size_t kStoreBytes = std::size_t{256} << 20;

}  // namespace

// store_ is mounted in the initializer list, before the body runs. Each later step that this
// machine cannot do sets missing_ and stops, so the test skips; any other failure goes to failure_
// through Fail.
ThinDisk::ThinDisk(const std::string& folder, const FileSystemMaker& maker)
    : mountPoint_(folder + "/mnt"),
      backingFile_(folder + "/store/device.img"),
      maker_(maker),
      store_(folder + "/store", kStoreBytes) {
    if (!store_.mounted()) {
        missing_ = "cannot mount a tmpfs (needs root)";
        return;
    }
    // O_EXCL makes the backing file a new file. ftruncate to 1 GiB makes it sparse, so it takes
    // tmpfs space only for the blocks written to it.
    const int backing = ::open(backingFile_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    const bool sized = backing >= 0 && ::ftruncate(backing, kDeviceBytes) == 0;
    // The descriptor is closed whether or not sizing worked; the loop device opens the file by its
    // path.
    if (backing >= 0) ::close(backing);
    if (!sized) {
        Fail("cannot make the sparse backing file");
        return;
    }
    loop_ = std::make_unique<LoopDevice>(backingFile_);
    if (!loop_->attached()) {
        missing_ = "no loop device: " + loop_->error();
        return;
    }
    // The command is copied so that maker_ keeps its own. For example, {"mkfs.ext4", "-q"} becomes
    // {"mkfs.ext4", "-q", "/dev/loop3"}.
    std::vector<std::string> mkfs = maker_.mkfsCommand;
    mkfs.push_back(loop_->path());
    const CommandResult made = RunCommand(mkfs);
    // kProgramNotFound means mkfs could not be found or started, so it is reported as missing
    // software, not as a failure.
    if (made.exitStatus == kProgramNotFound) {
        missing_ = mkfs.front() + " is not installed (Debian package " + maker_.package + ")";
        return;
    }
    if (made.exitStatus != 0) {
        Fail(mkfs.front() + " failed: " + made.output);
        return;
    }
    std::filesystem::create_directories(mountPoint_);
    mount_ = std::make_unique<DeviceMount>(loop_->path(), mountPoint_, maker_.type);
    if (!mount_->mounted()) {
        // ENODEV from mount means the kernel has no support for this file system type, so the test
        // skips.
        if (mount_->errorNumber() == ENODEV) {
            missing_ = "the kernel cannot mount " + maker_.type;
        } else {
            Fail(mount_->error());
        }
    }
}

bool ThinDisk::Fail(const std::string& what) {
    // Only the first failure is kept, and later ones do not overwrite it. It always returns false,
    // so callers can write return Fail(...).
    if (failure_.empty()) failure_ = what;
    return false;
}

bool ThinDisk::Unmount() {
    // With nothing mounted, there is nothing to unmount, and this succeeds.
    if (mount_ && !mount_->Unmount()) {
        return Fail(std::string("cannot unmount: ") + std::strerror(errno));
    }
    return true;
}

bool ThinDisk::AttachAndMount() {
    // A new loop device is made only when there is none or it is detached; Remount keeps the one
    // that is attached.
    if (!loop_ || !loop_->attached()) {
        loop_ = std::make_unique<LoopDevice>(backingFile_);
        if (!loop_->attached()) return Fail(loop_->error());
    }
    // The new DeviceMount replaces the old one, which Unmount has already unmounted.
    mount_ = std::make_unique<DeviceMount>(loop_->path(), mountPoint_, maker_.type);
    if (!mount_->mounted()) {
        return Fail("cannot mount again: " + mount_->error());
    }
    return true;
}

bool ThinDisk::Remount() {
    // If unmounting fails, mounting again is not attempted.
    return Unmount() && AttachAndMount();
}

bool ThinDisk::LimitSpace(std::size_t spareBytes) {
    // The new limit is the current use plus spareBytes. With 300 MiB used and spareBytes 4096,
    // only 4096 more bytes can be stored, so unwritten blocks of the backing file soon cannot be
    // filled.
    if (!store_.Resize(store_.UsedBytes() + spareBytes)) {
        return Fail(std::string("cannot limit the tmpfs: ") + std::strerror(errno));
    }
    return true;
}

bool ThinDisk::Reattach() {
    if (!Unmount()) return false;
    // The steps run in order: unmount, detach, lift the limit, then attach a new loop device.
    // Going back to kStoreBytes fails if the tmpfs already holds more than that.
    if (!loop_->Detach()) return Fail(loop_->error());
    if (!store_.Resize(kStoreBytes)) {
        return Fail(std::string("cannot lift the tmpfs limit: ") + std::strerror(errno));
    }
    return AttachAndMount();
}

}  // namespace kadoro::test
