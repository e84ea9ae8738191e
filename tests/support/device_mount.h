// A block device mounted at a folder, unmounted again when it goes.
#pragma once

#include <string>

namespace kadoro::test {

class DeviceMount {
public:
    DeviceMount(const std::string& device, const std::string& folder, const std::string& type);
    ~DeviceMount();
    DeviceMount(const DeviceMount&) = delete;
    DeviceMount& operator=(const DeviceMount&) = delete;

    bool mounted() const { return mounted_; }
    // errno of the failed mount(2).
    int error() const { return error_; }

    // Unmounts fully, so that everything written is on the device; false (errno set) while the
    // file system is busy. Whatever is still mounted when the object goes is detached lazily.
    bool Unmount();

private:
    std::string folder_;
    bool mounted_ = false;
    int error_ = 0;
};

}  // namespace kadoro::test
