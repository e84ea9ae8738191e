// Mounting block devices with mount(2).
#include "support/device_mount.h"

#include <sys/mount.h>
#include <cerrno>

namespace kadoro::test {

DeviceMount::DeviceMount(const std::string& device, const std::string& folder,
                         const std::string& type)
    : folder_(folder) {
    mounted_ = ::mount(device.c_str(), folder.c_str(), type.c_str(), 0, nullptr) == 0;
    if (!mounted_) error_ = errno;
}

DeviceMount::~DeviceMount() {
    if (mounted_ && !Unmount()) ::umount2(folder_.c_str(), MNT_DETACH);
}

bool DeviceMount::Unmount() {
    if (!mounted_) return true;
    if (::umount2(folder_.c_str(), 0) != 0) return false;
    mounted_ = false;
    return true;
}

}  // namespace kadoro::test
