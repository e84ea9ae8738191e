// SPDX-License-Identifier: GPL-3.0-or-later
// Sparse image copies with SEEK_DATA, SEEK_HOLE and copy_file_range.
#include "crash/sparse_copy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace kadoro::crash {
namespace {

// Closes its descriptor when the scope ends, also when a later step throws. The mode 0600 applies
// only when O_CREAT makes the file.
class Fd {
public:
    Fd(const std::string& path, int flags) : fd_(::open(path.c_str(), flags | O_CLOEXEC, 0600)) {
        if (fd_ < 0) throw std::runtime_error("cannot open " + path + ": " + std::strerror(errno));
    }
    ~Fd() { ::close(fd_); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

[[noreturn]] void Fail(const std::string& what) {
    throw std::runtime_error(what + ": " + std::strerror(errno));
}

// copy_file_range moves in and out forward itself. Both start at the same offset, so each byte
// lands at its own place in the target. A return of 0 before end is treated as a failure, so the
// loop cannot spin.
void CopyRange(int from, int to, off_t start, off_t end) {
    off_t in = start, out = start;
    while (in < end) {
        const ssize_t moved =
            ::copy_file_range(from, &in, to, &out, static_cast<std::size_t>(end - in), 0);
        if (moved < 0 && errno == EINTR) continue;
        if (moved <= 0) Fail("copy_file_range");
    }
}

}  // namespace

void CopySparseFile(const std::string& from, const std::string& to) {
    Fd source(from, O_RDONLY);
    Fd target(to, O_WRONLY | O_CREAT | O_TRUNC);
    struct stat facts {};
    if (::fstat(source.get(), &facts) != 0) Fail("fstat " + from);
    // Setting the length first makes the target as long as the source. Every range not copied
    // below, a trailing hole included, then reads back as zeros.
    if (::ftruncate(target.get(), facts.st_size) != 0) Fail("ftruncate " + to);
    off_t position = 0;
    while (position < facts.st_size) {
        const off_t dataStart = ::lseek(source.get(), position, SEEK_DATA);
        if (dataStart < 0 && errno == ENXIO) break;  // only a hole is left
        if (dataStart < 0) Fail("SEEK_DATA " + from);
        // The end of the file counts as a hole, so a file ending in data gives st_size here.
        const off_t dataEnd = ::lseek(source.get(), dataStart, SEEK_HOLE);
        if (dataEnd < 0) Fail("SEEK_HOLE " + from);
        CopyRange(source.get(), target.get(), dataStart, dataEnd);
        position = dataEnd;
    }
}

}  // namespace kadoro::crash
