// SPDX-License-Identifier: GPL-3.0-or-later
// Windows tests: running a program beside the test's own executable and collecting its output.
#pragma once

#include <string>
#include <vector>

namespace kadoro::test {

// The full path of a program in the test executable's folder, in UTF-8.
std::string ProgramBeside(const std::string& name);

struct ChildResult {
    int exitCode = -1;
    std::string output;  // standard output, as the bytes were written
    std::string errors;  // standard error
};

// Runs program with the arguments (UTF-8; each quoted) and waits for it.
ChildResult RunChild(const std::string& program, const std::vector<std::string>& arguments);

// A program started in a process group of its own, so that a console control event can be sent
// to it alone; its output goes to files.
class StartedChild {
public:
    StartedChild(const std::string& program, const std::vector<std::string>& arguments);
    ~StartedChild();
    StartedChild(const StartedChild&) = delete;
    StartedChild& operator=(const StartedChild&) = delete;

    bool started() const { return process_ != nullptr; }
    unsigned long id() const { return id_; }
    // Waits up to milliseconds for the program to end; its exit code, or nothing.
    bool Wait(unsigned milliseconds, int& exitCode);

private:
    void* process_ = nullptr;
    unsigned long id_ = 0;
};

}  // namespace kadoro::test
