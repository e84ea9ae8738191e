// SPDX-License-Identifier: GPL-3.0-or-later
// Mounting a crash test's file system by the kernel, through FUSE, or through bindfs.
#include "crash/file_system_mount.h"

#include <stdexcept>

#include "support/run_command.h"

namespace kadoro::crash {

// The constructor takes one of three paths from the kind's traits: a kernel mount alone, a kernel
// mount with a FUSE mirror over it, or a FUSE program that opens the device. Failures are kept in
// error_ instead of thrown, so callers check mounted() or call ThrowUnlessMounted().
FileSystemMount::FileSystemMount(FileSystemKind kind, const std::string& device,
                                 const MountFolders& folders, bool afterCrash)
    : folders_(folders), root_(folders.device) {
    const FileSystemTraits& traits = TraitsOf(kind);
    if (traits.mountStyle != MountStyle::FuseOnDevice) {
        // Crash mount options apply only when mounting a crash state; for xfs that is "nouuid".
        kernel_.emplace(device, folders_.device, traits.kernelType,
                        afterCrash ? traits.crashMountOptions : "");
        if (!kernel_->mounted()) {
            error_ = kernel_->error();
            return;
        }
        if (traits.mountStyle == MountStyle::Kernel) {
            mounted_ = true;
            return;
        }
        // For FuseOverFolder, programs must use the mirror, so root_ moves there while
        // deviceRoot() keeps the kernel's folder.
        root_ = folders_.mirror;
        MountFuse(traits.fuseCommand, folders_.device, folders_.mirror);
        return;
    }
    MountFuse(traits.fuseCommand, device, folders_.device);
    // Only NTFS after a crash gets a repair and a second try; refused keeps the first error so
    // that a second failure can report both.
    if (mounted_ || !afterCrash || kind != FileSystemKind::NtfsFuse) return;
    const std::string refused = error_;
    const test::CommandResult fix = test::RunCommand({"ntfsfix", device});
    if (fix.exitStatus != 0) {
        error_ = refused + "; ntfsfix exited " + std::to_string(fix.exitStatus) + ": " + fix.output;
        return;
    }
    // The failed daemon and its error are dropped before the second try.
    fuse_.reset();
    error_.clear();
    MountFuse(traits.fuseCommand, device, folders_.device);
    if (mounted_)
        repairNote_ = "ntfs-3g mounted it only after ntfsfix";
    else
        error_ = "after ntfsfix: " + error_ + " (before it: " + refused + ")";
}

void FileSystemMount::MountFuse(const std::vector<std::string>& command, const std::string& from,
                                const std::string& to) {
    // The source and the mount point go after the program's own options, as fuseCommand expects;
    // the daemon's output goes to folders_.output.
    std::vector<std::string> argv = command;
    argv.insert(argv.end(), {from, to});
    fuse_.emplace(argv, to, folders_.output);
    mounted_ = fuse_->mounted();
    if (!mounted_) error_ = fuse_->error();
}

void FileSystemMount::ThrowUnlessMounted() const {
    if (!mounted_) throw std::runtime_error(error_);
}

void FileSystemMount::UnmountOrThrow() {
    // FUSE stops first because the bindfs mirror reads from the kernel's folder; for FuseOnDevice
    // kernel_ is empty and only the daemon stops.
    if (fuse_) fuse_->StopOrThrow();
    if (kernel_) kernel_->UnmountOrThrow();
    mounted_ = false;
}

}  // namespace kadoro::crash
