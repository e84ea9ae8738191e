// Child processes for the crash tests: fork, exec, collect the output, wait.
#include "crash/run_command.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <thread>

namespace kadoro::crash {
namespace {

// The pointers point into the strings held by words, so words must outlive the vector and stay
// unchanged while it is used. The final nullptr ends the list, as execv requires.
std::vector<char*> ArgumentVector(std::vector<std::string>& words) {
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    return argv;
}

// execv does not search PATH, so a name without a slash is replaced by the full path FindProgram
// gives. A path such as "./tool" is kept as given.
std::vector<std::string> Resolved(std::vector<std::string> arguments) {
    if (arguments.empty()) throw std::invalid_argument("empty command");
    if (arguments[0].find('/') == std::string::npos) {
        const std::string path = FindProgram(arguments[0]);
        if (path.empty()) throw std::runtime_error(arguments[0] + " not found");
        arguments[0] = path;
    }
    return arguments;
}

// In the child: standard input from /dev/null, both outputs to outputFd, then exec.
[[noreturn]] void ExecInChild(std::vector<std::string>& arguments, int outputFd) {
    // With standard input on /dev/null, a tool that asks a question reads end of file instead of
    // waiting for an answer.
    const int in = ::open("/dev/null", O_RDONLY);
    ::dup2(in, 0);
    ::dup2(outputFd, 1);
    ::dup2(outputFd, 2);
    // If execv returns, it has failed. _exit(127) then ends the child without running the parent's
    // atexit handlers or flushing stdio buffers copied from it.
    std::vector<char*> argv = ArgumentVector(arguments);
    ::execv(argv[0], argv.data());
    ::_exit(127);
}

// A death by signal gives -1, which no normal exit status can equal, because those lie in 0 to
// 255.
int ExitStatusOf(int status) {
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string Joined(const std::vector<std::string>& arguments) {
    std::string text;
    for (const std::string& word : arguments)
        text += (text.empty() ? "" : " ") + word;
    return text;
}

}  // namespace

std::string FindProgram(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string folders =
        std::string(path != nullptr ? path : "") + ":/usr/sbin:/sbin:/usr/bin:/bin";
    std::size_t start = 0;
    // Using <= lets the last folder, which ends at the end of the string, be read. After it, start
    // becomes size + 1 and the loop ends. Empty pieces, as from "::", are skipped.
    while (start <= folders.size()) {
        const std::size_t end = std::min(folders.find(':', start), folders.size());
        const std::string folder = folders.substr(start, end - start);
        if (!folder.empty()) {
            const std::string candidate = folder + "/" + name;
            if (::access(candidate.c_str(), X_OK) == 0) return candidate;
        }
        start = end + 1;
    }
    return {};
}

CommandResult RunCommand(const std::vector<std::string>& command) {
    std::vector<std::string> arguments = Resolved(command);
    int pipeFds[2];
    // O_CLOEXEC closes both pipe ends in the child at exec. The copies that dup2 makes on 1 and 2
    // stay open, because dup2 does not carry the flag over.
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    const pid_t child = ::fork();
    if (child < 0) throw std::runtime_error("fork failed");
    if (child == 0) ExecInChild(arguments, pipeFds[1]);
    ::close(pipeFds[1]);
    CommandResult result;
    char buffer[4096];
    // Reading goes on until end of file, which comes once no process holds the write end any more.
    // After EINTR the read is retried; any other error ends the loop with the output gathered so
    // far.
    for (;;) {
        const ssize_t got = ::read(pipeFds[0], buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        result.output.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(pipeFds[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    result.exitStatus = ExitStatusOf(status);
    return result;
}

std::string RunChecked(const std::vector<std::string>& arguments) {
    CommandResult result = RunCommand(arguments);
    if (result.exitStatus != 0) {
        throw std::runtime_error(Joined(arguments) + " exited " +
                                 std::to_string(result.exitStatus) + ": " + result.output);
    }
    return result.output;
}

ChildProcess::ChildProcess(const std::vector<std::string>& command, const std::string& outputFile) {
    std::vector<std::string> arguments = Resolved(command);
    // O_TRUNC starts each output file empty. O_CLOEXEC keeps this descriptor itself out of the
    // program, apart from its copies on 1 and 2.
    const int output = ::open(outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (output < 0) throw std::runtime_error("cannot open " + outputFile);
    pid_ = ::fork();
    if (pid_ < 0) {
        ::close(output);
        throw std::runtime_error("fork failed");
    }
    if (pid_ == 0) ExecInChild(arguments, output);
    ::close(output);
}

ChildProcess::~ChildProcess() {
    // Running reaps a child that has already ended, so the kill goes only to one that waitpid
    // still saw running. The blocking waitpid afterwards leaves no zombie.
    if (!Running()) return;
    ::kill(pid_, SIGKILL);
    int status = 0;
    ::waitpid(pid_, &status, 0);
}

// Once waitpid returns the child or an error, pid_ becomes -1, so later calls return false without
// waiting again. exitStatus_ is set only when the child itself was reaped.
bool ChildProcess::Running() {
    if (pid_ < 0) return false;
    int status = 0;
    const pid_t reaped = ::waitpid(pid_, &status, WNOHANG);
    if (reaped == 0) return true;
    if (reaped == pid_) exitStatus_ = ExitStatusOf(status);
    pid_ = -1;
    return false;
}

// This polls every 5 ms, so it can return up to about 5 ms after the exit. A time of 0 checks just
// once.
bool ChildProcess::WaitForExit(int milliseconds) {
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (Running()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

}  // namespace kadoro::crash
