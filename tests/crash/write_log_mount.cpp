// SPDX-License-Identifier: GPL-3.0-or-later
// Starting, driving and ending kadoro_write_log_fs.
#include "crash/write_log_mount.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace kadoro::crash {
namespace {

// The arguments are the program, the log, the mount point, then one backing and snapshot pair per
// image, then the options. The first option must start with '-', because the program takes the
// pairs to run up to it.
std::vector<std::string> CommandFor(const std::string& program, const WriteLogFiles& files) {
    std::vector<std::string> argv{program, files.log, files.mountPoint};
    for (const LoggedImageFiles& image : files.images)
        argv.insert(argv.end(), {image.backing, image.snapshot});
    argv.insert(argv.end(), {"-f", "-s", "-o", "fsname=kadoro_write_log"});
    return argv;
}

}  // namespace

WriteLogMount::WriteLogMount(const std::string& program, const WriteLogFiles& files)
    : files_(files), daemon_(CommandFor(program, files), files.mountPoint, files.output) {
    if (!daemon_.mounted()) throw std::runtime_error(daemon_.error());
}

void WriteLogMount::StartLogging() {
    SendCommand("start");
}

void WriteLogMount::MarkRunEnded() {
    SendCommand("run-ended");
}

// Each command opens /control afresh and sends one line in a single write. The file system strips
// the newline. A refused command, such as a second "start", makes the write fail.
void WriteLogMount::SendCommand(const std::string& command) {
    const std::string control = files_.mountPoint + "/control";
    const int fd = ::open(control.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) throw std::runtime_error("cannot open " + control + ": " + std::strerror(errno));
    const std::string line = command + "\n";
    const ssize_t written = ::write(fd, line.data(), line.size());
    // errno is saved before close, which may change it.
    const int error = errno;
    ::close(fd);
    // The message includes the program's own output, which holds things such as its snapshot
    // errors.
    if (written != static_cast<ssize_t>(line.size()))
        throw std::runtime_error("write log command " + command +
                                 " failed: " + std::string(std::strerror(error)) + "; " +
                                 test::FileText(files_.output));
}

}  // namespace kadoro::crash
