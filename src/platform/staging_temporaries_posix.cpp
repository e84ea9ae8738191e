// SPDX-License-Identifier: GPL-3.0-or-later
// Hidden staging temporaries with POSIX calls: O_EXCL names, flock while live, and the removal
// of the stale ones a killed run of this user left.
#include "platform/staging_temporaries.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>

#include <memory>
#include <vector>

#include "platform/process_id.h"

namespace kadoro {
namespace {

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Whether a file can be one that a run of this user created and left: a temporary is made with
// O_EXCL by the user running Kadoro and never linked elsewhere while it has this name. Anything
// else (another user's file, a file with a second name, a folder, a device) is not ours to remove.
bool CouldBeOurOwn(const struct stat& file) {
    return S_ISREG(file.st_mode) && file.st_uid == ::geteuid() && file.st_nlink == 1;
}

// Removes the temporary when it is stale, and the reservation it names if that is still empty.
void RemoveIfStale(int folder, const std::string& name, const TemporaryNameParts& parts) {
    UniqueFd file(
        ::openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat opened {};
    if (!file || ::fstat(file.get(), &opened) != 0 || !CouldBeOurOwn(opened)) return;
    if (::flock(file.get(), LOCK_EX | LOCK_NB) != 0) return;  // its run is alive
    if (ProcessIsRunning(parts.ownerProcess)) return;
    struct stat named {};
    if (::fstatat(folder, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0 ||
        !SameFile(named, opened)) {
        return;
    }
    ::unlinkat(folder, name.c_str(), 0);
    if (parts.reservedTarget.empty()) return;
    struct stat reservation {};
    if (::fstatat(folder, parts.reservedTarget.c_str(), &reservation, AT_SYMLINK_NOFOLLOW) == 0 &&
        CouldBeOurOwn(reservation) && reservation.st_size == 0) {
        ::unlinkat(folder, parts.reservedTarget.c_str(), 0);
    }
}

}  // namespace

UniqueFd CreateLockedTemporary(int folder, std::string& name, std::string_view reservedTarget) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = NewTemporaryName(reservedTarget);
        UniqueFd fd(::openat(folder, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
        if (!fd) {
            if (errno == EEXIST) continue;
            return fd;
        }
        // A file system without locks still stages; its temporaries then look stale to other
        // runs only once this process has ended.
        ::flock(fd.get(), LOCK_EX | LOCK_NB);
        return fd;
    }
    return UniqueFd();
}

void RemoveStaleTemporaries(int folder) {
    UniqueFd listing(::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!listing) return;
    std::unique_ptr<DIR, int (*)(DIR*)> dir(::fdopendir(listing.get()), &::closedir);
    if (!dir) return;
    listing.Release();  // the DIR owns it now
    std::vector<std::pair<std::string, TemporaryNameParts>> candidates;
    while (const dirent* entry = ::readdir(dir.get())) {
        if (entry->d_name[0] != '.') continue;
        if (auto parts = ParseTemporaryName(entry->d_name)) {
            candidates.emplace_back(entry->d_name, std::move(*parts));
        }
    }
    for (const auto& [name, parts] : candidates)
        RemoveIfStale(folder, name, parts);
}

}  // namespace kadoro
