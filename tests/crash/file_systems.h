// The file systems the crash tests run on: how each is made, what a reboot does with it after a
// crash, and what this machine must have to test it.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace kadoro::crash {

enum class FileSystemKind { Ext4WithJournal, Ext4WithoutJournal, Xfs };

struct FileSystemTraits {
    std::string testName;                  // for test names: ext4_with_journal
    std::string description;               // for reports: ext4 with a journal
    std::string kernelType;                // mount(2) type
    std::vector<std::string> makeCommand;  // mkfs and its options; the device goes last
    std::uint64_t imageBytes;
    std::string crashMountOptions;  // options when mounting a crash state
};

const FileSystemTraits& TraitsOf(FileSystemKind kind);
void PrintTo(FileSystemKind kind, std::ostream* out);  // for test output

// What a reboot does to the image of a crash state before the file system is mounted: e2fsck -fy
// for ext4 (it replays the journal, if any, then repairs); nothing for xfs, whose mount replays
// its log. Returns what is wrong if the repair left the file system broken, else "".
std::string RecoverAfterCrash(FileSystemKind kind, const std::string& image);

// What this machine lacks to run the crash test on this file system ("" when nothing): root,
// /dev/fuse, loop devices, the kernel's file system, its tools, the write-logging program.
std::string MissingForCrashTest(FileSystemKind kind, const std::string& writeLogProgram);

}  // namespace kadoro::crash
