// Mounting FUSE file systems by their programs, and unmounting them.
#include "support/fuse_mount.h"

#include <sys/mount.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "support/device_mount.h"
#include "support/run_command.h"

namespace kadoro::test {
namespace {

// Whether a process runs with folder among its arguments: the program that served it.
bool ProgramServes(const std::string& folder) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
        std::ifstream in(entry.path() / "cmdline", std::ios::binary);
        const std::string line{std::istreambuf_iterator<char>(in), {}};
        for (std::size_t start = 0; start < line.size();) {
            const std::size_t end = line.find('\0', start);
            if (line.compare(start, end - start, folder) == 0) return true;
            if (end == std::string::npos) break;
            start = end + 1;
        }
    }
    return false;
}

}  // namespace

FuseMount::FuseMount(const std::vector<std::string>& command, const std::string& folder)
    : folder_(folder) {
    const CommandResult result = RunCommand(command);
    mounted_ = result.exitStatus == 0 && IsMountPoint(folder);
    if (mounted_) return;
    error_ =
        command.front() + " exited " + std::to_string(result.exitStatus) + ": " + result.output;
    if (IsMountPoint(folder)) ::umount2(folder.c_str(), MNT_DETACH);
}

FuseMount::~FuseMount() {
    if (mounted_ && !Unmount()) ::umount2(folder_.c_str(), MNT_DETACH);
}

bool FuseMount::Unmount() {
    if (!mounted_) return true;
    if (!UnmountFolder(folder_)) return false;
    mounted_ = false;
    // The program writes what it still holds once it sees the unmount, after umount returned:
    // only when it has ended is everything on the file system or device below.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (ProgramServes(folder_) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return true;
}

bool IsMountPoint(const std::string& folder) {
    struct stat mounted {};
    struct stat parent {};
    return ::stat(folder.c_str(), &mounted) == 0 &&
           ::stat((folder + "/..").c_str(), &parent) == 0 && mounted.st_dev != parent.st_dev;
}

}  // namespace kadoro::test
