// SPDX-License-Identifier: GPL-3.0-or-later
// Loop devices through losetup.
#include "support/loop_device.h"

#include <stdexcept>

#include "support/run_command.h"

namespace kadoro::test {

LoopDevice::LoopDevice(const std::string& backingFile) {
    const CommandResult attach = RunCommand({"losetup", "--find", "--show", backingFile});
    // A missing losetup gets its own message, kept apart from a run that failed.
    if (attach.exitStatus == kProgramNotFound) {
        error_ = "losetup is not installed";
    } else if (attach.exitStatus != 0 || !attach.output.starts_with("/dev/")) {
        error_ = "losetup --find --show " + backingFile + " failed: " + attach.output;
    } else {
        // Only the first line is kept, which drops the newline after the device name.
        path_ = attach.output.substr(0, attach.output.find('\n'));
    }
}

LoopDevice::~LoopDevice() {
    Detach();
}

bool LoopDevice::Detach() {
    // An empty path means nothing is attached, so repeated calls and the destructor after a
    // successful Detach do nothing.
    if (path_.empty()) return true;
    const CommandResult detach = RunCommand({"losetup", "--detach", path_});
    if (detach.exitStatus != 0) {
        // The path is kept on failure, so the destructor tries to detach again.
        error_ = "losetup --detach " + path_ + " failed: " + detach.output;
        return false;
    }
    path_.clear();
    return true;
}

void LoopDevice::ThrowUnlessAttached() const {
    if (!attached()) throw std::runtime_error(error_);
}

void LoopDevice::DetachOrThrow() {
    if (!Detach()) throw std::runtime_error(error_);
}

}  // namespace kadoro::test
