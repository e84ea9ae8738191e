// losetup and mount(2) behind guards.
#include "crash/loop_mount.h"

#include <sys/mount.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include "crash/run_command.h"

namespace kadoro::crash {

// losetup --show prints the device it chose. Trailing newlines and spaces are trimmed, and output
// that does not start with /dev/ throws.
LoopDevice::LoopDevice(const std::string& file) {
    std::string output = RunChecked({"losetup", "--find", "--show", file});
    while (!output.empty() && (output.back() == '\n' || output.back() == ' '))
        output.pop_back();
    if (output.rfind("/dev/", 0) != 0)
        throw std::runtime_error("losetup did not name a device: " + output);
    path_ = output;
}

// Uses RunCommand rather than RunChecked, so a failed detach during unwinding does not throw. An
// empty path means the device was already detached.
LoopDevice::~LoopDevice() {
    if (!path_.empty()) RunCommand({"losetup", "--detach", path_});
}

void LoopDevice::Detach() {
    // path_ is cleared before the detach, so the destructor never tries again, even when
    // RunChecked throws.
    const std::string device = path_;
    path_.clear();
    RunChecked({"losetup", "--detach", device});
}

Mount::Mount(const std::string& device, const std::string& folder, const std::string& type,
             const std::string& options)
    : folder_(folder) {
    // Empty options are passed as nullptr, so mount(2) receives no data string at all.
    if (::mount(device.c_str(), folder.c_str(), type.c_str(), 0,
                options.empty() ? nullptr : options.c_str()) != 0) {
        throw MountError("mount " + type + " " + device + ": " + std::strerror(errno));
    }
    mounted_ = true;
}

Mount::~Mount() {
    // When the normal unmount fails, a lazy MNT_DETACH unmount removes the mount from view without
    // throwing.
    if (mounted_ && !UnmountFolder(folder_)) ::umount2(folder_.c_str(), MNT_DETACH);
}

void Mount::Unmount() {
    if (!UnmountFolder(folder_))
        throw std::runtime_error("cannot unmount " + folder_ + ": " + std::strerror(errno));
    mounted_ = false;
}

bool UnmountFolder(const std::string& folder) {
    // Up to 100 tries 20 ms apart, about 2 s in all. Any error other than EBUSY returns false at
    // once, with errno left for the caller's message.
    for (int attempt = 0; attempt < 100; ++attempt) {
        if (::umount2(folder.c_str(), 0) == 0) return true;
        if (errno != EBUSY) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

}  // namespace kadoro::crash
