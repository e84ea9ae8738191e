// SPDX-License-Identifier: GPL-3.0-or-later
// The file systems the crash tests run on: how each is made, what a reboot does with it after a
// crash, and what this machine must have to test it.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace kadoro::crash {

enum class FileSystemKind {
    Ext4WithJournal,
    Ext4WithoutJournal,
    Xfs,
    ExfatFuse,       // exFAT through exfat-fuse
    NtfsFuse,        // NTFS through ntfs-3g
    BindfsOverExt4,  // ext4 mounted by the kernel, shown at another folder by bindfs
};

enum class MountStyle {
    Kernel,          // mount(2) of the device
    FuseOnDevice,    // a FUSE program that opens the device itself
    FuseOverFolder,  // the kernel mounts the device, a FUSE program mirrors it elsewhere
};

struct FileSystemTraits {
    std::string testName;                  // for test names: ext4_with_journal
    std::string description;               // for reports: ext4 with a journal
    std::string kernelType;                // mount(2) type; empty when FUSE opens the device
    std::vector<std::string> makeCommand;  // mkfs and its options; the device goes last
    std::uint64_t imageBytes;
    std::string crashMountOptions;  // options when mounting a crash state
    MountStyle mountStyle = MountStyle::Kernel;
    // The FUSE program in the foreground and its options; the device (or the kernel's folder)
    // and the mount point go last.
    std::vector<std::string> fuseCommand = {};
    std::vector<std::string> recoveryTools = {};  // what a reboot runs, and any repair tool
    bool hasLostAndFound = true;
    // The file system keeps metadata it changed in memory, where no fsync of a program reaches
    // it, and writes it only at its unmount, over several blocks and without a journal (ntfs-3g):
    // a crash in the middle of that can damage names that were durable long before.
    bool unmountTearsItsOwnMetadata = false;
};

const FileSystemTraits& TraitsOf(FileSystemKind kind);
void PrintTo(FileSystemKind kind, std::ostream* out);  // for test output

// What a reboot does to the image of a crash state before the file system is mounted: e2fsck -fy
// for ext4, also under bindfs (it replays the journal, if any, then repairs); fsck.exfat -y for
// exFAT, as a user's machine repairs a stick; nothing for xfs, whose mount replays its log, nor
// for NTFS, which ntfs-3g mounts as it is (ntfsfix only where it refuses, at the mount). Returns
// what is wrong if the repair left the file system broken, else "".
std::string RecoverAfterCrash(FileSystemKind kind, const std::string& image);

// What this machine lacks to run the crash test on this file system ("" when nothing): root,
// /dev/fuse, loop devices, the kernel's file system, its tools and FUSE program, the
// write-logging program.
std::string MissingForCrashTest(FileSystemKind kind, const std::string& writeLogProgram);

}  // namespace kadoro::crash
