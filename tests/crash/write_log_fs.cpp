// SPDX-License-Identifier: GPL-3.0-or-later
// kadoro_write_log_fs: a FUSE file system that shows files /image0, /image1, ..., one for each
// backing file, whose reads and writes go to that backing file. Writing "start" to /control
// copies every backing file to its snapshot and from then on logs every write (image, offset and
// data) and every fsync and flush in the order they arrive, all images in one log.
//
//   kadoro_write_log_fs LOG_FILE MOUNTPOINT BACKING SNAPSHOT [BACKING SNAPSHOT ...] -f -s
//                       [FUSE options]
//
// Run it single-threaded (-s): one request at a time makes the log's order the arrival order,
// and the snapshots are taken between two requests. Every open of an image is direct I/O, so no
// page cache of this file system stands between the writer (a loop device) and the log.
#define FUSE_USE_VERSION 31
#include <fuse.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "crash/sparse_copy.h"
#include "crash/write_log_format.h"

namespace {

using kadoro::crash::LogRecordHeader;
using kadoro::crash::LogRecordKind;

constexpr std::string_view kImagePrefix = "/image";
constexpr std::string_view kControl = "/control";

struct LoggedImage {
    std::string backingPath;
    std::string snapshotPath;
    int backing = -1;
};

struct WriteLogState {
    std::vector<LoggedImage> images;
    std::string logPath;
    std::FILE* log = nullptr;  // open while logging
};

WriteLogState& State() {
    static WriteLogState state;
    return state;
}

// The index of the image a path names (/image0 is 0), or -1.
int ImageIndex(const char* path) {
    const std::string_view name(path);
    if (!name.starts_with(kImagePrefix)) return -1;
    const std::string_view digits = name.substr(kImagePrefix.size());
    if (digits.empty() || digits.size() > 2) return -1;
    int index = 0;
    for (const char digit : digits) {
        if (digit < '0' || digit > '9') return -1;
        index = index * 10 + (digit - '0');
    }
    if (digits.size() > 1 && digits.front() == '0') return -1;
    return index < static_cast<int>(State().images.size()) ? index : -1;
}

int Backing(int image) {
    return State().images[static_cast<std::size_t>(image)].backing;
}

bool AppendRecord(LogRecordKind kind, int image, std::uint64_t offset, const char* data,
                  std::uint64_t length) {
    std::FILE* log = State().log;
    if (log == nullptr) return true;
    const LogRecordHeader header{kind, static_cast<std::uint32_t>(image), offset, length};
    if (std::fwrite(&header, sizeof header, 1, log) != 1) return false;
    return length == 0 || std::fwrite(data, 1, length, log) == length;
}

int StartLogging() {
    WriteLogState& state = State();
    if (state.log != nullptr) return -EALREADY;
    try {
        for (const LoggedImage& image : state.images)
            kadoro::crash::CopySparseFile(image.backingPath, image.snapshotPath);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "kadoro_write_log_fs: snapshot failed: %s\n", error.what());
        return -EIO;
    }
    state.log = std::fopen(state.logPath.c_str(), "wbe");
    if (state.log == nullptr) return -errno;
    if (std::fwrite(kadoro::crash::kWriteLogMagic, sizeof kadoro::crash::kWriteLogMagic, 1,
                    state.log) != 1)
        return -EIO;
    return 0;
}

// Closes the log when the file system is unmounted; a log that cannot be written whole ends
// short, which its reader refuses.
void CloseLog() {
    WriteLogState& state = State();
    if (state.log == nullptr) return;
    if (std::fclose(state.log) != 0) std::perror("kadoro_write_log_fs: closing the log");
    state.log = nullptr;
}

int RunControlCommand(std::string_view command) {
    while (!command.empty() && (command.back() == '\n' || command.back() == ' '))
        command.remove_suffix(1);
    if (command == "start") return StartLogging();
    if (command == "run-ended") {
        return AppendRecord(LogRecordKind::RunEnded, 0, 0, nullptr, 0) ? 0 : -EIO;
    }
    return -EINVAL;
}

int GetAttributes(const char* path, struct stat* facts, fuse_file_info*) {
    std::memset(facts, 0, sizeof *facts);
    facts->st_uid = ::getuid();
    facts->st_gid = ::getgid();
    if (path == std::string_view("/")) {
        facts->st_mode = S_IFDIR | 0755;
        facts->st_nlink = 2;
        return 0;
    }
    if (const int image = ImageIndex(path); image >= 0) {
        struct stat backing {};
        if (::fstat(Backing(image), &backing) != 0) return -errno;
        facts->st_mode = S_IFREG | 0600;
        facts->st_nlink = 1;
        facts->st_size = backing.st_size;
        return 0;
    }
    if (path == kControl) {
        facts->st_mode = S_IFREG | 0200;
        facts->st_nlink = 1;
        return 0;
    }
    return -ENOENT;
}

int ReadFolder(const char* path, void* buffer, fuse_fill_dir_t fill, off_t, fuse_file_info*,
               fuse_readdir_flags) {
    if (path != std::string_view("/")) return -ENOENT;
    for (const char* name : {".", "..", "control"})
        fill(buffer, name, nullptr, 0, static_cast<fuse_fill_dir_flags>(0));
    for (std::size_t image = 0; image < State().images.size(); ++image)
        fill(buffer, ("image" + std::to_string(image)).c_str(), nullptr, 0,
             static_cast<fuse_fill_dir_flags>(0));
    return 0;
}

int Open(const char* path, fuse_file_info* file) {
    if (ImageIndex(path) < 0 && path != kControl) return -ENOENT;
    file->direct_io = 1;
    file->keep_cache = 0;
    return 0;
}

int Read(const char* path, char* buffer, std::size_t size, off_t offset, fuse_file_info*) {
    const int image = ImageIndex(path);
    if (image < 0) return 0;
    std::size_t done = 0;
    while (done < size) {
        const ssize_t got =
            ::pread(Backing(image), buffer + done, size - done, offset + static_cast<off_t>(done));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return -errno;
        if (got == 0) break;
        done += static_cast<std::size_t>(got);
    }
    return static_cast<int>(done);
}

int Write(const char* path, const char* data, std::size_t size, off_t offset, fuse_file_info*) {
    if (path == kControl) {
        const int result = RunControlCommand(std::string_view(data, size));
        return result < 0 ? result : static_cast<int>(size);
    }
    const int image = ImageIndex(path);
    if (image < 0) return -ENOENT;
    std::size_t done = 0;
    while (done < size) {
        const ssize_t put =
            ::pwrite(Backing(image), data + done, size - done, offset + static_cast<off_t>(done));
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return put < 0 ? -errno : -EIO;
        done += static_cast<std::size_t>(put);
    }
    if (!AppendRecord(LogRecordKind::Write, image, static_cast<std::uint64_t>(offset), data, size))
        return -EIO;
    return static_cast<int>(size);
}

int Fsync(const char* path, int, fuse_file_info*) {
    const int image = ImageIndex(path);
    if (image < 0) return 0;
    if (::fdatasync(Backing(image)) != 0) return -errno;
    return AppendRecord(LogRecordKind::Fsync, image, 0, nullptr, 0) ? 0 : -EIO;
}

int Flush(const char* path, fuse_file_info*) {
    const int image = ImageIndex(path);
    if (image < 0) return 0;
    return AppendRecord(LogRecordKind::Flush, image, 0, nullptr, 0) ? 0 : -EIO;
}

int Truncate(const char* path, off_t, fuse_file_info*) {
    return path == kControl ? 0 : -EPERM;  // an image keeps its size
}

void* Init(fuse_conn_info*, fuse_config* config) {
    config->direct_io = 1;
    config->kernel_cache = 0;
    config->auto_cache = 0;
    return nullptr;
}

void Destroy(void*) {
    CloseLog();
}

fuse_operations Operations() {
    fuse_operations operations{};
    operations.getattr = GetAttributes;
    operations.readdir = ReadFolder;
    operations.open = Open;
    operations.read = Read;
    operations.write = Write;
    operations.fsync = Fsync;
    operations.flush = Flush;
    operations.truncate = Truncate;
    operations.init = Init;
    operations.destroy = Destroy;
    return operations;
}

}  // namespace

int main(int argc, char** argv) {
    // The image pairs run from the third argument to the first option.
    int optionsStart = 3;
    while (optionsStart < argc && argv[optionsStart][0] != '-')
        ++optionsStart;
    const int pairs = (optionsStart - 3) / 2;
    if (argc < 5 || pairs < 1 || pairs > 99 || (optionsStart - 3) % 2 != 0) {
        std::fprintf(stderr,
                     "usage: %s LOG_FILE MOUNTPOINT BACKING SNAPSHOT [BACKING SNAPSHOT ...] -f -s "
                     "[FUSE options]\n",
                     argv[0]);
        return 64;
    }
    WriteLogState& state = State();
    // FUSE changes to / once mounted: every path is taken as it reads from here.
    state.logPath = std::filesystem::absolute(argv[1]);
    for (int pair = 0; pair < pairs; ++pair) {
        const char* backing = argv[3 + 2 * pair];
        LoggedImage image{std::filesystem::absolute(backing),
                          std::filesystem::absolute(argv[4 + 2 * pair]),
                          ::open(backing, O_RDWR | O_CLOEXEC)};
        if (image.backing < 0) {
            std::perror(backing);
            return 66;
        }
        state.images.push_back(std::move(image));
    }
    // FUSE sees the program name, then the mount point and the options.
    std::vector<char*> fuseArguments{argv[0], argv[2]};
    fuseArguments.insert(fuseArguments.end(), argv + optionsStart, argv + argc);
    const fuse_operations operations = Operations();
    return fuse_main(static_cast<int>(fuseArguments.size()), fuseArguments.data(), &operations,
                     nullptr);
}
