// SPDX-License-Identifier: GPL-3.0-or-later
// The file systems of the crash tests: ext4 with and without a journal, xfs, exFAT through
// exfat-fuse, NTFS through ntfs-3g, and bindfs over ext4.
#include "crash/file_systems.h"

#include <unistd.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "support/loop_device.h"
#include "support/run_command.h"
#include "support/temp_folder.h"

namespace kadoro::crash {
namespace {

// ext4 made with 4 KiB blocks as on a disk of its size (mke2fs takes 1 KiB below 512 MB), its inode
// tables and journal written at once (no lazy initialisation writing behind the test's back) and
// without discards; xfs without discards. mkfs.xfs refuses file systems under 300 MB.
const std::vector<std::string> kExt4Make = {"mkfs.ext4",
                                            "-q",
                                            "-F",
                                            "-b",
                                            "4096",
                                            "-E",
                                            "nodiscard,lazy_itable_init=0,lazy_journal_init=0"};

// Appends "-O ^feature", which turns that feature off; "has_journal" gives mkfs.ext4 ... -O
// ^has_journal.
std::vector<std::string> Ext4MakeWithout(const std::string& feature) {
    std::vector<std::string> command = kExt4Make;
    command.insert(command.end(), {"-O", "^" + feature});
    return command;
}

// Each line of /proc/filesystems ends with a type name after a tab, sometimes with "nodev" before
// it, so only the text after the last tab is compared; "nodev\tfuse" gives "fuse". A line with no
// tab is compared whole.
bool KernelHas(const std::string& type) {
    std::ifstream filesystems("/proc/filesystems");
    for (std::string line; std::getline(filesystems, line);) {
        const std::size_t tab = line.rfind('\t');
        if (line.substr(tab == std::string::npos ? 0 : tab + 1) == type) return true;
    }
    return false;
}

// A type may be a module that is not loaded yet. modprobe -q is tried only when it is installed,
// its result is ignored, and the second lookup decides.
bool KernelHasOrLoads(const std::string& type) {
    if (KernelHas(type)) return true;
    if (!test::FindProgram("modprobe").empty()) test::RunCommand({"modprobe", "-q", type});
    return KernelHas(type);
}

// Attaching a scratch file shows whether loop devices work here at all (not in every container).
std::string LoopDevicesUnusable() {
    // Any exception from the temporary folder or the loop device becomes its message, so the
    // caller always gets a reason and never a throw.
    try {
        test::TempFolder folder;
        const std::string file = folder.Join("probe.img");
        // Creates an empty file; truncate then extends it to 1 MiB (1 << 20 bytes) without writing
        // any data.
        std::ofstream(file).close();
        if (::truncate(file.c_str(), 1 << 20) != 0) return "cannot make a scratch image";
        test::LoopDevice probe(file);
        // Both the attach and the detach must succeed. An empty string means loop devices are
        // usable.
        if (!probe.attached() || !probe.Detach()) return probe.error();
        return "";
    } catch (const std::exception& error) {
        return error.what();
    }
}

}  // namespace

// Each traits object is a function-local static built on the first call, so the returned reference
// stays valid afterwards.
const FileSystemTraits& TraitsOf(FileSystemKind kind) {
    static const FileSystemTraits ext4WithJournal{.testName = "ext4_with_journal",
                                                  .description = "ext4 with a journal",
                                                  .kernelType = "ext4",
                                                  .makeCommand = kExt4Make,
                                                  .imageBytes = 64ull << 20,
                                                  .crashMountOptions = "",
                                                  .recoveryTools = {"e2fsck"}};
    static const FileSystemTraits ext4WithoutJournal{.testName = "ext4_without_journal",
                                                     .description = "ext4 without a journal",
                                                     .kernelType = "ext4",
                                                     .makeCommand = Ext4MakeWithout("has_journal"),
                                                     .imageBytes = 64ull << 20,
                                                     .crashMountOptions = "",
                                                     .recoveryTools = {"e2fsck"}};
    // At 320 MiB (320 << 20) the image is above mkfs.xfs's 300 MB minimum. nouuid makes xfs skip
    // its check for another mounted file system with the same UUID.
    static const FileSystemTraits xfs{.testName = "xfs",
                                      .description = "xfs",
                                      .kernelType = "xfs",
                                      .makeCommand = {"mkfs.xfs", "-q", "-f", "-K"},
                                      .imageBytes = 320ull << 20,
                                      .crashMountOptions = "nouuid"};
    // exfat-fuse stays in the foreground only with -d, which also prints every request.
    static const FileSystemTraits exfat{.testName = "exfat_fuse",
                                        .description = "exFAT through exfat-fuse",
                                        .kernelType = "",
                                        .makeCommand = {"mkfs.exfat"},
                                        .imageBytes = 64ull << 20,
                                        .crashMountOptions = "",
                                        .mountStyle = MountStyle::FuseOnDevice,
                                        .fuseCommand = {"mount.exfat-fuse", "-d"},
                                        .recoveryTools = {"fsck.exfat"},
                                        .hasLostAndFound = false};
    // no_detach keeps ntfs-3g in the foreground, as fuseCommand requires.
    // unmountTearsItsOwnMetadata is set for this kind only.
    static const FileSystemTraits ntfs{.testName = "ntfs_3g",
                                       .description = "NTFS through ntfs-3g",
                                       .kernelType = "",
                                       .makeCommand = {"mkfs.ntfs", "-Q", "-F"},
                                       .imageBytes = 64ull << 20,
                                       .crashMountOptions = "",
                                       .mountStyle = MountStyle::FuseOnDevice,
                                       .fuseCommand = {"ntfs-3g", "-o", "no_detach"},
                                       .recoveryTools = {"ntfsfix"},
                                       .hasLostAndFound = false,
                                       .unmountTearsItsOwnMetadata = true};
    // The kernelType ext4 makes the kernel mount the device first; bindfs -f then mirrors that
    // folder from the foreground.
    static const FileSystemTraits bindfs{.testName = "bindfs_over_ext4",
                                         .description = "bindfs over ext4 with a journal",
                                         .kernelType = "ext4",
                                         .makeCommand = kExt4Make,
                                         .imageBytes = 64ull << 20,
                                         .crashMountOptions = "",
                                         .mountStyle = MountStyle::FuseOverFolder,
                                         .fuseCommand = {"bindfs", "-f"},
                                         .recoveryTools = {"e2fsck"}};
    // Every enumerator returns here; the throw below is reached only for a value outside the enum,
    // such as one cast from an integer.
    switch (kind) {
        case FileSystemKind::Ext4WithJournal:
            return ext4WithJournal;
        case FileSystemKind::Ext4WithoutJournal:
            return ext4WithoutJournal;
        case FileSystemKind::Xfs:
            return xfs;
        case FileSystemKind::ExfatFuse:
            return exfat;
        case FileSystemKind::NtfsFuse:
            return ntfs;
        case FileSystemKind::BindfsOverExt4:
            return bindfs;
    }
    throw std::invalid_argument("unknown file system");
}

// Writes only the description, for example "exFAT through exfat-fuse".
void PrintTo(FileSystemKind kind, std::ostream* out) {
    *out << TraitsOf(kind).description;
}

// xfs and NTFS return before anything runs. The other kinds run their checker directly on the
// image file, with -y answering yes to every repair.
std::string RecoverAfterCrash(FileSystemKind kind, const std::string& image) {
    std::vector<std::string> check;
    switch (kind) {
        case FileSystemKind::Xfs:
        case FileSystemKind::NtfsFuse:
            return "";
        case FileSystemKind::ExfatFuse:
            check = {"fsck.exfat", "-y", image};
            break;
        case FileSystemKind::Ext4WithJournal:
        case FileSystemKind::Ext4WithoutJournal:
        case FileSystemKind::BindfsOverExt4:
            // -f forces a full check even when ext4 is marked clean, which it may be without a
            // journal after a crash.
            check = {"e2fsck", "-f", "-y", image};
            break;
    }
    // Exit statuses 0 to 2 count as recovered. A higher one, such as 4, returns the tool's name,
    // the status and its output.
    const test::CommandResult result = test::RunCommand(check);
    // Both: 0 clean, 1 errors corrected, 2 corrected and a reboot advised; more: errors left.
    if (result.exitStatus == 0 || result.exitStatus == 1 || result.exitStatus == 2) return "";
    return check.front() + " -y exited " + std::to_string(result.exitStatus) + ": " + result.output;
}

// The checks run in order and the first failure is returned, so the loop-device probe, which makes
// an image and attaches it, runs only when everything else is present.
std::string MissingForCrashTest(FileSystemKind kind, const std::string& writeLogProgram) {
    const FileSystemTraits& traits = TraitsOf(kind);
    if (::geteuid() != 0) return "not root: loop devices and FUSE mounts need root";
    if (writeLogProgram.empty() || ::access(writeLogProgram.c_str(), X_OK) != 0)
        return "kadoro_write_log_fs was not built: libfuse3 (pkg-config fuse3) was not found "
               "when the build was configured";
    if (::access("/dev/fuse", R_OK | W_OK) != 0) return "no usable /dev/fuse";
    // FUSE is required for every kind, including those the kernel mounts.
    if (!KernelHasOrLoads("fuse")) return "the kernel has no FUSE";
    // Kinds with an empty kernelType, where FUSE opens the device, skip this check.
    if (!traits.kernelType.empty() && !KernelHasOrLoads(traits.kernelType))
        return "the kernel has no " + traits.kernelType;
    if (::access("/dev/loop-control", R_OK | W_OK) != 0)
        return "no loop devices: /dev/loop-control is missing";
    // The tools are losetup, the first word of makeCommand, the FUSE program if there is one, and
    // the recovery tools. For NTFS that gives losetup, mkfs.ntfs, ntfs-3g and ntfsfix.
    std::vector<std::string> tools = {"losetup", traits.makeCommand.front()};
    if (!traits.fuseCommand.empty()) tools.push_back(traits.fuseCommand.front());
    tools.insert(tools.end(), traits.recoveryTools.begin(), traits.recoveryTools.end());
    for (const std::string& tool : tools) {
        if (test::FindProgram(tool).empty()) return tool + " is not installed";
    }
    if (const std::string reason = LoopDevicesUnusable(); !reason.empty())
        return "loop devices cannot be attached here: " + reason;
    return "";
}

}  // namespace kadoro::crash
