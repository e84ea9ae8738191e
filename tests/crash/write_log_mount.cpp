// Starting, driving and ending kadoro_write_log_fs.
#include "crash/write_log_mount.h"

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "support/device_mount.h"

namespace kadoro::crash {
namespace {

std::string FileText(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Whether a file system is mounted at folder: it is then on another device than its parent.
bool IsMountPoint(const std::string& folder) {
    struct stat mounted {};
    struct stat parent {};
    return ::stat(folder.c_str(), &mounted) == 0 &&
           ::stat((folder + "/..").c_str(), &parent) == 0 && mounted.st_dev != parent.st_dev;
}

}  // namespace

WriteLogMount::WriteLogMount(const std::string& program, const WriteLogFiles& files)
    : files_(files),
      process_({program, files.backing, files.snapshot, files.log, files.mountPoint, "-f", "-s",
                "-o", "fsname=kadoro_write_log"},
               files.output) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!IsMountPoint(files_.mountPoint)) {
        if (!process_.Running())
            throw std::runtime_error("kadoro_write_log_fs ended: " + FileText(files_.output));
        if (std::chrono::steady_clock::now() > deadline) {
            ::umount2(files_.mountPoint.c_str(), MNT_DETACH);  // in case it came up just now
            throw std::runtime_error("kadoro_write_log_fs did not mount in 10 s");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    mounted_ = true;
}

WriteLogMount::~WriteLogMount() {
    if (!mounted_) return;
    if (!test::UnmountFolder(files_.mountPoint)) ::umount2(files_.mountPoint.c_str(), MNT_DETACH);
    process_.WaitForExit(5000);  // the guard of process_ kills it if it hangs
}

void WriteLogMount::StartLogging() {
    const std::string control = files_.mountPoint + "/control";
    const int fd = ::open(control.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) throw std::runtime_error("cannot open " + control + ": " + std::strerror(errno));
    const ssize_t written = ::write(fd, "start\n", 6);
    const int error = errno;
    ::close(fd);
    if (written != 6)
        throw std::runtime_error(
            "starting the write log failed: " + std::string(std::strerror(error)) + "; " +
            FileText(files_.output));
}

void WriteLogMount::Stop() {
    if (!test::UnmountFolder(files_.mountPoint))
        throw std::runtime_error("cannot unmount " + files_.mountPoint + ": " +
                                 std::strerror(errno));
    mounted_ = false;
    if (!process_.WaitForExit(10000))
        throw std::runtime_error("kadoro_write_log_fs did not end after its unmount");
    if (process_.exitStatus() != 0)
        throw std::runtime_error("kadoro_write_log_fs exited " +
                                 std::to_string(process_.exitStatus()) + ": " +
                                 FileText(files_.output));
}

}  // namespace kadoro::crash
