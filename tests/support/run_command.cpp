// SPDX-License-Identifier: GPL-3.0-or-later
// Child processes for tests: find the program, fork, exec, collect the output, wait.
#include "support/run_command.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <thread>

namespace kadoro::test {
namespace {

// argv with its program as a path; the program is empty when it cannot be found.
std::vector<std::string> WithProgramPath(std::vector<std::string> argv) {
    // An empty argv has no program to look up or report, so it throws here, before anything reads
    // argv[0].
    if (argv.empty()) throw std::invalid_argument("no program to run");
    // Only a bare name is looked up; anything with a slash, such as "./tool" or "/sbin/mkfs.ext4",
    // is used as given. A name FindProgram cannot find becomes the empty string that callers check
    // for.
    if (argv[0].find('/') == std::string::npos) argv[0] = FindProgram(argv[0]);
    return argv;
}

// Starts argv (its program a path) with standard input from /dev/null and both outputs to
// outputFd; -1 when fork fails. The child only calls what is safe after fork: the rest is made
// ready before.
pid_t Start(std::vector<std::string>& argv, int outputFd) {
    // The pointer array is built before fork so that the child only makes system calls. The
    // pointers point into argv's strings, so argv must not change until execv has run.
    std::vector<char*> pointers;
    for (std::string& word : argv)
        pointers.push_back(word.data());
    pointers.push_back(nullptr);
    const pid_t child = ::fork();
    // In the child, standard input, output and error are replaced before execv. execv returns only
    // when the program could not run; _exit then reports kProgramNotFound without running the
    // parent's exit handlers.
    if (child == 0) {
        const int in = ::open("/dev/null", O_RDONLY);
        ::dup2(in, 0);
        ::dup2(outputFd, 1);
        ::dup2(outputFd, 2);
        ::execv(pointers[0], pointers.data());
        ::_exit(kProgramNotFound);
    }
    // In the parent this is the child's pid, or -1 when fork failed.
    return child;
}

int ExitStatusOf(int status) {
    // A normal exit gives its code, so exit(3) gives 3; death by a signal, such as SIGKILL, gives
    // -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string Joined(const std::vector<std::string>& words) {
    // Words are joined with single spaces and none before the first: {"mkfs.ext4", "/dev/loop0"}
    // gives "mkfs.ext4 /dev/loop0".
    std::string text;
    for (const std::string& word : words)
        text += (text.empty() ? "" : " ") + word;
    return text;
}

}  // namespace

std::string FindProgram(const std::string& name) {
    const char* path = std::getenv("PATH");
    // The fixed folders come after PATH, so PATH's folders are tried first. An unset PATH leaves a
    // leading colon, and the empty entry it makes is skipped.
    const std::string folders =
        std::string(path != nullptr ? path : "") + ":/usr/sbin:/sbin:/usr/bin:/bin";
    std::size_t start = 0;
    // The <= lets the last entry, which has no colon after it, be read. With "a:b" (size 3), start
    // goes 0, then 2, then 4, and 4 ends the loop.
    while (start <= folders.size()) {
        const std::size_t end = std::min(folders.find(':', start), folders.size());
        const std::string folder = folders.substr(start, end - start);
        if (!folder.empty()) {
            const std::string candidate = folder + "/" + name;
            // The first executable candidate wins.
            if (::access(candidate.c_str(), X_OK) == 0) return candidate;
        }
        start = end + 1;
    }
    return {};
}

CommandResult RunCommand(const std::vector<std::string>& argv) {
    std::vector<std::string> command = WithProgramPath(argv);
    // A program that is not found is reported as a shell would report it, and nothing is forked.
    if (command[0].empty()) return {kProgramNotFound, argv[0] + ": not found\n"};
    int pipeEnds[2];
    // O_CLOEXEC keeps both pipe ends out of the exec'd program. The child still gets the write
    // end, because the copies that dup2 makes on 1 and 2 do not keep close-on-exec.
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    // The parent closes its write end at once. read then sees end of file when the child's copies
    // close; with the parent's copy open, the loop below would never end.
    const pid_t child = Start(command, pipeEnds[1]);
    ::close(pipeEnds[1]);
    if (child < 0) {
        ::close(pipeEnds[0]);
        throw std::runtime_error("fork failed");
    }
    CommandResult result;
    char buffer[4096];
    // Reads until end of file and retries a read that a signal interrupted. Any other read error
    // ends the output at that point.
    for (;;) {
        const ssize_t got = ::read(pipeEnds[0], buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        result.output.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(pipeEnds[0]);
    int status = 0;
    // The wait is retried after a signal interrupts it, so the status is the finished child's.
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    result.exitStatus = ExitStatusOf(status);
    return result;
}

std::string RunChecked(const std::vector<std::string>& argv) {
    CommandResult result = RunCommand(argv);
    // Any nonzero status throws, with the command, the status and the output. That includes -1 for
    // a signal and kProgramNotFound.
    if (result.exitStatus != 0) {
        throw std::runtime_error(Joined(argv) + " exited " + std::to_string(result.exitStatus) +
                                 ": " + result.output);
    }
    return result.output;
}

ChildProcess::ChildProcess(const std::vector<std::string>& argv, const std::string& outputFile) {
    std::vector<std::string> command = WithProgramPath(argv);
    if (command[0].empty()) throw std::runtime_error(argv[0] + " not found");
    // The output file is truncated on each start. The child receives it through dup2, while
    // O_CLOEXEC keeps it from any other program.
    const int output = ::open(outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (output < 0) throw std::runtime_error("cannot open " + outputFile);
    // The parent's descriptor is closed even when fork failed. The child keeps the file through
    // its standard output and error.
    pid_ = Start(command, output);
    ::close(output);
    if (pid_ < 0) throw std::runtime_error("fork failed");
}

ChildProcess::~ChildProcess() {
    // Running reaps a child that has ended. Only a child still running is killed, and it is then
    // waited for so that it leaves no zombie.
    if (!Running()) return;
    ::kill(pid_, SIGKILL);
    int status = 0;
    ::waitpid(pid_, &status, 0);
}

bool ChildProcess::Running() {
    if (pid_ < 0) return false;
    int status = 0;
    // With WNOHANG, 0 means the child is still running. Its pid means it has ended, and the status
    // is kept. Either that or -1 ends the tracking, so later calls return false without waiting
    // again.
    const pid_t reaped = ::waitpid(pid_, &status, WNOHANG);
    if (reaped == 0) return true;
    if (reaped == pid_) exitStatus_ = ExitStatusOf(status);
    pid_ = -1;
    return false;
}

bool ChildProcess::WaitForExit(int milliseconds) {
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    // The process is polled every 5 ms. A time of 0 checks once: it returns true if the process
    // has already ended and false otherwise.
    while (Running()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

}  // namespace kadoro::test
