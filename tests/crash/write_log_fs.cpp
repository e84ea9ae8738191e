// kadoro_write_log_fs: a FUSE file system that shows one file, /image, whose reads and writes go
// to a backing file. Writing "start" to /control copies the backing file to a snapshot and from
// then on logs every write (offset and data) and every fsync and flush in the order they arrive.
//
//   kadoro_write_log_fs BACKING_FILE SNAPSHOT_FILE LOG_FILE MOUNTPOINT -f -s [FUSE options]
//
// Run it single-threaded (-s): one request at a time makes the log's order the arrival order,
// and the snapshot is taken between two requests. Every open of /image is direct I/O, so no page
// cache of this file system stands between the writer (a loop device) and the log.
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

constexpr std::string_view kImage = "/image";
constexpr std::string_view kControl = "/control";

struct WriteLogState {
    std::string backingPath;
    std::string snapshotPath;
    std::string logPath;
    int backing = -1;
    std::FILE* log = nullptr;  // open while logging
};

WriteLogState& State() {
    static WriteLogState state;
    return state;
}

bool AppendRecord(LogRecordKind kind, std::uint64_t offset, const char* data,
                  std::uint64_t length) {
    std::FILE* log = State().log;
    if (log == nullptr) return true;
    const LogRecordHeader header{kind, 0, offset, length};
    if (std::fwrite(&header, sizeof header, 1, log) != 1) return false;
    return length == 0 || std::fwrite(data, 1, length, log) == length;
}

int StartLogging() {
    WriteLogState& state = State();
    if (state.log != nullptr) return -EALREADY;
    try {
        kadoro::crash::CopySparseFile(state.backingPath, state.snapshotPath);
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
    return command == "start" ? StartLogging() : -EINVAL;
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
    if (path == kImage) {
        struct stat backing {};
        if (::fstat(State().backing, &backing) != 0) return -errno;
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
    for (const char* name : {".", "..", "image", "control"})
        fill(buffer, name, nullptr, 0, static_cast<fuse_fill_dir_flags>(0));
    return 0;
}

int Open(const char* path, fuse_file_info* file) {
    if (path != kImage && path != kControl) return -ENOENT;
    file->direct_io = 1;
    file->keep_cache = 0;
    return 0;
}

int Read(const char* path, char* buffer, std::size_t size, off_t offset, fuse_file_info*) {
    if (path != kImage) return 0;
    std::size_t done = 0;
    while (done < size) {
        const ssize_t got =
            ::pread(State().backing, buffer + done, size - done, offset + static_cast<off_t>(done));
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
    if (path != kImage) return -ENOENT;
    std::size_t done = 0;
    while (done < size) {
        const ssize_t put =
            ::pwrite(State().backing, data + done, size - done, offset + static_cast<off_t>(done));
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return put < 0 ? -errno : -EIO;
        done += static_cast<std::size_t>(put);
    }
    if (!AppendRecord(LogRecordKind::Write, static_cast<std::uint64_t>(offset), data, size))
        return -EIO;
    return static_cast<int>(size);
}

int Fsync(const char* path, int, fuse_file_info*) {
    if (path != kImage) return 0;
    if (::fdatasync(State().backing) != 0) return -errno;
    return AppendRecord(LogRecordKind::Fsync, 0, nullptr, 0) ? 0 : -EIO;
}

int Flush(const char* path, fuse_file_info*) {
    if (path != kImage) return 0;
    return AppendRecord(LogRecordKind::Flush, 0, nullptr, 0) ? 0 : -EIO;
}

int Truncate(const char* path, off_t, fuse_file_info*) {
    return path == kControl ? 0 : -EPERM;  // the image keeps its size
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
    if (argc < 5) {
        std::fprintf(stderr,
                     "usage: %s BACKING_FILE SNAPSHOT_FILE LOG_FILE MOUNTPOINT -f -s "
                     "[FUSE options]\n",
                     argv[0]);
        return 64;
    }
    WriteLogState& state = State();
    // FUSE changes to / once mounted: every path is taken as it reads from here.
    state.backingPath = std::filesystem::absolute(argv[1]);
    state.snapshotPath = std::filesystem::absolute(argv[2]);
    state.logPath = std::filesystem::absolute(argv[3]);
    state.backing = ::open(argv[1], O_RDWR | O_CLOEXEC);
    if (state.backing < 0) {
        std::perror(argv[1]);
        return 66;
    }
    // FUSE sees the program name, then the mount point and the options.
    std::vector<char*> fuseArguments{argv[0]};
    fuseArguments.insert(fuseArguments.end(), argv + 4, argv + argc);
    const fuse_operations operations = Operations();
    return fuse_main(static_cast<int>(fuseArguments.size()), fuseArguments.data(), &operations,
                     nullptr);
}
