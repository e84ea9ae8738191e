// Loop devices (losetup) and mounts that are undone when their guard goes out of scope, also
// when a test fails half way.
#pragma once

#include <stdexcept>
#include <string>

namespace kadoro::crash {

// A mount(2) that failed; a crash state that does not mount is a finding, not a harness error.
class MountError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class LoopDevice {
public:
    // Attaches file to the first free loop device.
    explicit LoopDevice(const std::string& file);
    ~LoopDevice();
    LoopDevice(const LoopDevice&) = delete;
    LoopDevice& operator=(const LoopDevice&) = delete;

    const std::string& path() const { return path_; }
    void Detach();  // throws when losetup -d fails

private:
    std::string path_;
};

class Mount {
public:
    // Mounts device at folder; throws MountError with the reason when mount(2) fails.
    Mount(const std::string& device, const std::string& folder, const std::string& type,
          const std::string& options = "");
    ~Mount();
    Mount(const Mount&) = delete;
    Mount& operator=(const Mount&) = delete;

    const std::string& folder() const { return folder_; }
    void Unmount();  // throws when the file system stays mounted

private:
    std::string folder_;
    bool mounted_ = false;
};

// Unmounts folder, retrying a busy mount for a moment; false if it stays mounted.
bool UnmountFolder(const std::string& folder);

}  // namespace kadoro::crash
