// SPDX-License-Identifier: GPL-3.0-or-later
// File-system operations with POSIX calls: flushing and making a folder, deleting, existence and
// identity tests, the current folder and the folder part of a path.
#include "platform/file_operations.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "platform/durable_flush.h"
#include "platform/stat_identity.h"
#include "platform/unique_fd.h"

namespace kadoro {

// Only '/' counts as a separator. "a/b.jpg" gives "a", "/b.jpg" gives "/", "b.jpg" gives ".", and
// a trailing slash as in "a/b/" gives "a/b".
std::string FolderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

bool MakeFolder(const std::string& path) {
    // The 0777 is reduced by the process's umask, e.g. umask 022 gives 0755. mkdir fails with
    // EEXIST when anything, a link included, stands at path.
    return ::mkdir(path.c_str(), 0777) == 0;
}

std::error_code MakeFolderDurably(const std::string& path) {
    if (!MakeFolder(path)) return std::error_code(errno, std::generic_category());
    // The folder just made stays when the flush fails; errno is whatever the failing step of
    // FlushFolder left.
    if (!FlushFolder(FolderOf(path))) return std::error_code(errno, std::generic_category());
    return {};
}

std::error_code OpeningForReadingError(const std::string& path) {
    // Same flags as OpenForReading, so a FIFO does not block here; unlike there, a folder opens
    // without error.
    const UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (!fd) return std::error_code(errno, std::generic_category());
    return {};
}

std::error_code WritingIntoFolderError(const std::string& folder) {
    // access tests the real user's write permission and reports EROFS for a read-only file system.
    if (::access(folder.c_str(), W_OK) != 0) return std::error_code(errno, std::generic_category());
    struct statvfs space {};
    // f_bavail counts the blocks free to unprivileged processes; a failing statvfs is not taken as
    // an error.
    if (::statvfs(folder.c_str(), &space) == 0 && space.f_bavail == 0) {
        return std::make_error_code(std::errc::no_space_on_device);
    }
    return {};
}

std::string CurrentFolder() {
    std::vector<char> buffer(4096);
    // getcwd fails with ERANGE while the buffer is too short. Sizes double from 4096; after a
    // failure at 2 MiB (over 1 << 20) the call gives up with an empty text.
    while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
        if (errno != ERANGE || buffer.size() > (std::size_t{1} << 20)) return {};
        buffer.resize(buffer.size() * 2);
    }
    return buffer.data();
}

bool FlushFolder(const std::string& folder) {
    // O_DIRECTORY makes a path that is not a folder fail instead of flushing a file.
    UniqueFd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return fd && FlushFolderEntries(fd.get());
}

namespace {

bool IsReadOnly(const struct stat& status) {
    // 0222 covers the owner, group and other write bits; only plain files count, so a folder or a
    // link is never read-only here.
    return S_ISREG(status.st_mode) && (status.st_mode & 0222) == 0;
}

}  // namespace

bool IsReadOnlyFile(const std::string& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0 && IsReadOnly(status);
}

DeleteOutcome DeleteFileChecked(const std::string& path, const FileIdentity* expected) {
    struct stat status {};
    // lstat judges the name itself, so a link is deleted as a link and its target is never
    // unlinked.
    if (::lstat(path.c_str(), &status) != 0) return DeleteOutcome::Failed;
    if (S_ISDIR(status.st_mode)) return DeleteOutcome::Failed;
    if (expected) {
        // The name may be a link to the file that was copied; the file itself must be unchanged.
        struct stat file {};
        if (::stat(path.c_str(), &file) != 0) return DeleteOutcome::Failed;
        // When path is a link, this compares the identity of the file it leads to.
        if (IdentityOf(file) != *expected) return DeleteOutcome::Changed;
    }
    // Read-only is judged on the name's own status, so a link is never refused; Changed is decided
    // first.
    if (IsReadOnly(status)) return DeleteOutcome::ReadOnly;
    return ::unlink(path.c_str()) == 0 ? DeleteOutcome::Deleted : DeleteOutcome::Failed;
}

bool PathExists(const std::string& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0;
}

bool IsSameFolder(const std::string& first, const std::string& second) {
    // Equal texts count as the same folder even when no folder exists there.
    if (first == second) return true;
    struct stat a {
    }, b{};
    // Links are followed and device plus inode are compared, so "a/../a" and "a" match.
    return ::stat(first.c_str(), &a) == 0 && ::stat(second.c_str(), &b) == 0 &&
           a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace kadoro
