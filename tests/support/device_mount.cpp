// SPDX-License-Identifier: GPL-3.0-or-later
// Mounting block devices with mount(2), and unmounting them.
#include "support/device_mount.h"

#include <sys/mount.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <stdexcept>
#include <thread>

namespace kadoro::test {

DeviceMount::DeviceMount(const std::string& device, const std::string& folder,
                         const std::string& type, const std::string& options)
    : folder_(folder) {
    // An empty option string passes a null data pointer, so mount(2) gets no options; the flags
    // are 0.
    mounted_ = ::mount(device.c_str(), folder.c_str(), type.c_str(), 0,
                       options.empty() ? nullptr : options.c_str()) == 0;
    if (!mounted_) {
        // errno is saved at once, before building the message could change it.
        errorNumber_ = errno;
        error_ = "mount " + type + " " + device + ": " + std::strerror(errorNumber_);
    }
}

DeviceMount::~DeviceMount() {
    // If the retried unmount still fails, MNT_DETACH detaches lazily, so the folder is not left
    // mounted after the test.
    if (mounted_ && !Unmount()) ::umount2(folder_.c_str(), MNT_DETACH);
}

bool DeviceMount::Unmount() {
    // When nothing is mounted this returns true without calling umount2; on failure mounted_ stays
    // true, so the destructor tries again.
    if (mounted_ && !UnmountFolder(folder_)) return false;
    mounted_ = false;
    return true;
}

void DeviceMount::ThrowUnlessMounted() const {
    if (!mounted_) throw std::runtime_error(error_);
}

void DeviceMount::UnmountOrThrow() {
    // errno here is the one left by UnmountFolder's last umount2 call.
    if (!Unmount())
        throw std::runtime_error("cannot unmount " + folder_ + ": " + std::strerror(errno));
}

bool UnmountFolder(const std::string& folder) {
    // Up to 100 tries 20 ms apart, about two seconds. Only EBUSY is retried; any other error fails
    // at once.
    for (int attempt = 0; attempt < 100; ++attempt) {
        if (::umount2(folder.c_str(), 0) == 0) return true;
        if (errno != EBUSY) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

}  // namespace kadoro::test
