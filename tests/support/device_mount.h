// SPDX-License-Identifier: GPL-3.0-or-later
// A block device mounted at a folder with mount(2), unmounted again when it goes, also when a test
// fails half way.
#pragma once

#include <string>

namespace kadoro::test {

class DeviceMount {
public:
    // Mounts device at folder; mounted() tells whether that worked, error() and errorNumber() why
    // not (a crash state that does not mount is a finding, a machine without the file system a
    // reason to skip).
    DeviceMount(const std::string& device, const std::string& folder, const std::string& type,
                const std::string& options = "");
    // Unmounts; a file system that stays busy is detached lazily.
    ~DeviceMount();
    DeviceMount(const DeviceMount&) = delete;
    DeviceMount& operator=(const DeviceMount&) = delete;

    bool mounted() const { return mounted_; }
    // What mount(2) said when it failed: as text, and its errno.
    const std::string& error() const { return error_; }
    int errorNumber() const { return errorNumber_; }

    // Unmounts fully, so that everything written is on the device, waiting a moment while the
    // file system is busy; false (errno set) if it stays mounted.
    bool Unmount();

    // For callers to whom a failure is an error of their own: these throw std::runtime_error.
    void ThrowUnlessMounted() const;
    void UnmountOrThrow();

private:
    std::string folder_;
    bool mounted_ = false;
    std::string error_;
    int errorNumber_ = 0;
};

// Unmounts whatever is mounted at folder, retrying a busy mount for a moment; false (errno set)
// if it stays mounted.
bool UnmountFolder(const std::string& folder);

}  // namespace kadoro::test
