// SPDX-License-Identifier: GPL-3.0-or-later
// A crash test's file system mounted from its device the way its kind needs: by the kernel, by a
// FUSE program that opens the device, or by the kernel with bindfs mirroring it at another
// folder. Everything is undone when it goes, also when a test fails half way.
#pragma once

#include <optional>
#include <string>

#include "crash/file_systems.h"
#include "support/device_mount.h"
#include "support/fuse_daemon.h"

namespace kadoro::crash {

struct MountFolders {
    std::string device;  // where the file system on the device appears
    std::string mirror;  // where bindfs shows it (FuseOverFolder only)
    std::string output;  // what a FUSE program prints
};

class FileSystemMount {
public:
    // Mounts the device. After a crash, an NTFS volume that ntfs-3g refuses gets ntfsfix and a
    // second try, as its user would do; repairNote() then says so. mounted() tells whether it
    // worked, error() why not.
    FileSystemMount(FileSystemKind kind, const std::string& device, const MountFolders& folders,
                    bool afterCrash);
    ~FileSystemMount() = default;  // the FUSE program goes first, then the kernel's mount
    FileSystemMount(const FileSystemMount&) = delete;
    FileSystemMount& operator=(const FileSystemMount&) = delete;

    bool mounted() const { return mounted_; }
    const std::string& error() const { return error_; }
    const std::string& repairNote() const { return repairNote_; }
    // The folder a program sees the files at (the mirror for bindfs).
    const std::string& root() const { return root_; }
    // The folder of the file system on the device itself (the same but for bindfs).
    const std::string& deviceRoot() const { return folders_.device; }

    void ThrowUnlessMounted() const;
    // Unmounts the FUSE program and the kernel's mount; throws on failure.
    void UnmountOrThrow();

private:
    void MountFuse(const std::vector<std::string>& command, const std::string& from,
                   const std::string& to);

    MountFolders folders_;
    std::string root_;
    std::optional<test::DeviceMount> kernel_;
    std::optional<test::FuseDaemon> fuse_;
    bool mounted_ = false;
    std::string error_;
    std::string repairNote_;
};

}  // namespace kadoro::crash
