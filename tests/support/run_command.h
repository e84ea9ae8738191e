// Runs a system tool (losetup, mkfs, strace) for a test and collects what it printed.
#pragma once

#include <string>
#include <vector>

namespace kadoro::test {

// The exit status of a program that could not be started, as a shell reports it.
inline constexpr int kProgramNotFound = 127;

struct CommandResult {
    int exitStatus = -1;  // -1 when it died of a signal
    std::string output;   // standard output and standard error together
};

// Runs argv[0], looked up in PATH and then in /usr/sbin and /sbin (where the disk tools live, and
// which a non-login PATH may lack), with standard input from /dev/null.
CommandResult RunCommand(const std::vector<std::string>& argv);

}  // namespace kadoro::test
