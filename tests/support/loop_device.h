// A loop device over a file, set up with losetup and detached again when it goes.
#pragma once

#include <string>

namespace kadoro::test {

class LoopDevice {
public:
    // Attaches the first free loop device to the file (losetup --find --show).
    explicit LoopDevice(const std::string& backingFile);
    ~LoopDevice();
    LoopDevice(const LoopDevice&) = delete;
    LoopDevice& operator=(const LoopDevice&) = delete;

    bool attached() const { return !path_.empty(); }
    const std::string& path() const { return path_; }  // /dev/loopN
    // What losetup said when it could not attach the file.
    const std::string& error() const { return error_; }

    // Detaches the device; its page cache goes with it. Whatever it held must be unmounted.
    bool Detach();

private:
    std::string path_;
    std::string error_;
};

}  // namespace kadoro::test
