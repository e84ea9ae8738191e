// Runs the system tools the crash tests need (mkfs, losetup, e2fsck, kadoro-cli) as child
// processes, and finds them where root's tools live.
#pragma once

#include <sys/types.h>
#include <string>
#include <vector>

namespace kadoro::crash {

struct CommandResult {
    int exitStatus = -1;  // -1 when killed by a signal
    std::string output;   // standard output and standard error, interleaved
};

// The full path of a program found in PATH or in /usr/sbin, /sbin, /usr/bin, /bin; empty if none.
std::string FindProgram(const std::string& name);

// Runs arguments[0] (a path, or a name looked up with FindProgram) and waits for it.
CommandResult RunCommand(const std::vector<std::string>& arguments);

// Like RunCommand, but throws std::runtime_error with the output unless it exits 0.
std::string RunChecked(const std::vector<std::string>& arguments);

// A background process whose output goes to a file; ended by its owner.
class ChildProcess {
public:
    ChildProcess(const std::vector<std::string>& arguments, const std::string& outputFile);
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

}  // namespace kadoro::crash
