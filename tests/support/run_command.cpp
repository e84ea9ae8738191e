// Running a tool as a child process and reading its output through a pipe.
#include "support/run_command.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>

#include <stdexcept>

namespace kadoro::test {
namespace {

[[noreturn]] void ExecOrExit(std::vector<std::string> argv) {
    std::vector<char*> pointers;
    for (std::string& word : argv)
        pointers.push_back(word.data());
    pointers.push_back(nullptr);
    ::execvp(pointers[0], pointers.data());
    if (errno == ENOENT && argv[0].find('/') == std::string::npos) {
        for (const char* folder : {"/usr/sbin/", "/sbin/"}) {
            const std::string path = folder + argv[0];
            ::execv(path.c_str(), pointers.data());
        }
    }
    ::_exit(kProgramNotFound);
}

}  // namespace

CommandResult RunCommand(const std::vector<std::string>& argv) {
    if (argv.empty()) throw std::invalid_argument("RunCommand needs a program");
    int pipeEnds[2];
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    const pid_t child = ::fork();
    if (child < 0) throw std::runtime_error("fork failed");
    if (child == 0) {
        const int in = ::open("/dev/null", O_RDONLY);
        ::dup2(in, 0);
        ::dup2(pipeEnds[1], 1);
        ::dup2(pipeEnds[1], 2);
        ExecOrExit(argv);
    }
    ::close(pipeEnds[1]);
    CommandResult result;
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(pipeEnds[0], buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        result.output.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(pipeEnds[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    result.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

}  // namespace kadoro::test
