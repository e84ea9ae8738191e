// SPDX-License-Identifier: GPL-3.0-or-later
// A loop device over a file, set up with losetup and detached again when it goes, also when a test
// fails half way.
#pragma once

#include <string>

namespace kadoro::test {

class LoopDevice {
public:
    // Attaches the first free loop device to the file (losetup --find --show); attached() tells
    // whether that worked and error() why not.
    explicit LoopDevice(const std::string& backingFile);
    ~LoopDevice();  // detaches; a device still in use is detached once its last user lets go
    LoopDevice(const LoopDevice&) = delete;
    LoopDevice& operator=(const LoopDevice&) = delete;

    bool attached() const { return !path_.empty(); }
    const std::string& path() const { return path_; }  // /dev/loopN
    // What went wrong when attaching or detaching.
    const std::string& error() const { return error_; }

    // Detaches the device; its page cache goes with it. Whatever it held must be unmounted.
    // False (error() says why) when losetup fails.
    bool Detach();

    // For callers to whom a failure is an error of their own, not a reason to skip: these throw
    // std::runtime_error with error().
    void ThrowUnlessAttached() const;
    void DetachOrThrow();

private:
    std::string path_;
    std::string error_;
};

}  // namespace kadoro::test
