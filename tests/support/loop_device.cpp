// Loop devices through losetup.
#include "support/loop_device.h"

#include "support/run_command.h"

namespace kadoro::test {

LoopDevice::LoopDevice(const std::string& backingFile) {
    const CommandResult attach = RunCommand({"losetup", "--find", "--show", backingFile});
    if (attach.exitStatus == kProgramNotFound) {
        error_ = "losetup is not installed";
    } else if (attach.exitStatus != 0 || !attach.output.starts_with("/dev/")) {
        error_ = "losetup --find --show failed: " + attach.output;
    } else {
        path_ = attach.output.substr(0, attach.output.find('\n'));
    }
}

LoopDevice::~LoopDevice() {
    Detach();
}

bool LoopDevice::Detach() {
    if (path_.empty()) return true;
    const bool detached = RunCommand({"losetup", "--detach", path_}).exitStatus == 0;
    if (detached) path_.clear();
    return detached;
}

}  // namespace kadoro::test
