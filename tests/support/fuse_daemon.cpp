// SPDX-License-Identifier: GPL-3.0-or-later
// Running a FUSE program in the foreground for the length of a mount.
#include "support/fuse_daemon.h"

#include <sys/mount.h>
#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "support/device_mount.h"

namespace kadoro::test {

bool IsMountPoint(const std::string& folder) {
    struct stat mounted {};
    struct stat parent {};
    return ::stat(folder.c_str(), &mounted) == 0 &&
           ::stat((folder + "/..").c_str(), &parent) == 0 && mounted.st_dev != parent.st_dev;
}

std::string FileText(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

FuseDaemon::FuseDaemon(const std::vector<std::string>& argv, const std::string& mountPoint,
                       const std::string& outputFile)
    : mountPoint_(mountPoint), outputFile_(outputFile), process_(argv, outputFile) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!IsMountPoint(mountPoint_)) {
        // The process is checked before the deadline, so a program that exits early is reported
        // together with its output instead of as a timeout.
        if (!process_.Running()) {
            error_ = argv.front() + " ended without mounting: " + FileText(outputFile_);
            return;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            ::umount2(mountPoint_.c_str(), MNT_DETACH);  // in case it came up just now
            error_ = argv.front() + " did not mount in 10 s";
            return;
        }
        // The mount point is polled every 5 ms, which is about 2000 checks before the 10 s
        // deadline.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    mounted_ = true;
}

// Only a constructor that saw the mount, and no Stop since, leaves anything to undo.
FuseDaemon::~FuseDaemon() {
    if (!mounted_) return;
    // A lazy detach is the fallback when UnmountFolder fails, so the folder stops being a mount
    // point either way.
    if (!UnmountFolder(mountPoint_)) ::umount2(mountPoint_.c_str(), MNT_DETACH);
    process_.WaitForExit(5000);  // the guard of process_ kills it if it hangs
}

// Without a mount, the result only reflects whether the constructor recorded an error. A failed
// start therefore reports false here, while a second Stop after a good one reports true.
bool FuseDaemon::Stop() {
    if (!mounted_) return error_.empty();
    if (!UnmountFolder(mountPoint_)) {
        // Reports errno as it stands after UnmountFolder returns.
        error_ = "cannot unmount " + mountPoint_ + ": " + std::strerror(errno);
        return false;
    }
    // This is cleared before the wait, so the destructor does not unmount again even when the
    // steps below fail.
    mounted_ = false;
    if (!process_.WaitForExit(10000)) {
        error_ = "the FUSE program of " + mountPoint_ + " did not end after its unmount";
        return false;
    }
    if (process_.exitStatus() != 0) {
        error_ = "the FUSE program of " + mountPoint_ + " exited " +
                 std::to_string(process_.exitStatus()) + ": " + FileText(outputFile_);
        return false;
    }
    return true;
}

void FuseDaemon::StopOrThrow() {
    if (!Stop()) throw std::runtime_error(error_);
}

}  // namespace kadoro::test
