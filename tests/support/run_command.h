// SPDX-License-Identifier: GPL-3.0-or-later
// Runs system tools (losetup, mkfs, e2fsck, strace, kadoro-cli) from tests as child processes,
// finding them where root's tools live, and collects what they print.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace kadoro::test {

// The exit status of a program that could not be started, as a shell reports it.
inline constexpr int kProgramNotFound = 127;

struct CommandResult {
    int exitStatus = -1;  // -1 when it died of a signal
    std::string output;   // standard output and standard error, interleaved
};

// The full path of a program found in PATH or in /usr/sbin, /sbin, /usr/bin, /bin (where the disk
// tools live, and which a non-login PATH may lack); empty if none.
std::string FindProgram(const std::string& name);

// Runs argv[0] (a path, or a name looked up with FindProgram) with standard input from /dev/null
// and waits for it. A program that cannot be found or started exits kProgramNotFound.
CommandResult RunCommand(const std::vector<std::string>& argv);

// Like RunCommand, but throws std::runtime_error with the output unless it exits 0.
std::string RunChecked(const std::vector<std::string>& argv);

// A background process whose output goes to a file; ended by its owner.
class ChildProcess {
public:
    // Starts the program; throws std::runtime_error when it cannot be found or started.
    ChildProcess(const std::vector<std::string>& argv, const std::string& outputFile);
    ~ChildProcess();  // kills and reaps the process if it still runs
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool Running();
    // Waits up to the given time for the process to end; true once it has ended.
    bool WaitForExit(int milliseconds);
    int exitStatus() const { return exitStatus_; }

private:
    pid_t pid_ = -1;
    int exitStatus_ = -1;
};

}  // namespace kadoro::test
