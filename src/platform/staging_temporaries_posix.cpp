// Hidden staging temporaries with POSIX calls: O_EXCL names, flock while live.
#include "platform/staging_temporaries.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>

#include <atomic>
#include <charconv>
#include <chrono>
#include <memory>
#include <vector>

namespace kadoro {
namespace {

// ".kadoro-copy-<pid>-<counter>-<hex>", then "~<reserved target>" where one was reserved. No new
// name of a photograph begins with a dot, and two processes never share such a name.
constexpr std::string_view kPrefix = ".kadoro-copy-";
constexpr char kTargetMark = '~';

// Reads a decimal or hexadecimal number that fills part exactly.
template <typename Number>
bool ReadNumber(std::string_view part, Number& value, int base = 10) {
    if (part.empty() || part.size() > 20) return false;
    const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value, base);
    return error == std::errc() && end == part.data() + part.size();
}

bool ProcessIsRunning(int pid) {
    return pid > 0 && (::kill(pid, 0) == 0 || errno == EPERM);
}

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Removes the temporary when it is stale, and the reservation it names if that is still empty.
void RemoveIfStale(int folder, const std::string& name, const TemporaryNameParts& parts) {
    UniqueFd file(
        ::openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat opened {};
    if (!file || ::fstat(file.get(), &opened) != 0 || !S_ISREG(opened.st_mode)) return;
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
        S_ISREG(reservation.st_mode) && reservation.st_size == 0) {
        ::unlinkat(folder, parts.reservedTarget.c_str(), 0);
    }
}

}  // namespace

std::string NewTemporaryName(std::string_view reservedTarget) {
    static std::atomic<unsigned> counter{0};
    const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
    char unique[64];
    std::snprintf(unique, sizeof unique, "%d-%u-%llx", static_cast<int>(::getpid()),
                  counter.fetch_add(1), static_cast<unsigned long long>(ticks) & 0xffffffULL);
    std::string name = std::string(kPrefix) + unique;
    // A name too long for the file system records no reservation; that reservation then stays
    // behind a kill, empty, as the only trace.
    if (!reservedTarget.empty() && name.size() + 1 + reservedTarget.size() <= 255) {
        name += kTargetMark;
        name += reservedTarget;
    }
    return name;
}

UniqueFd CreateLockedTemporary(int folder, std::string& name, std::string_view reservedTarget) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = NewTemporaryName(reservedTarget);
        UniqueFd fd(::openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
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

std::optional<TemporaryNameParts> ParseTemporaryName(std::string_view name) {
    if (!name.starts_with(kPrefix)) return std::nullopt;
    name.remove_prefix(kPrefix.size());
    TemporaryNameParts parts;
    const auto mark = name.find(kTargetMark);
    if (mark != std::string_view::npos) {
        parts.reservedTarget = std::string(name.substr(mark + 1));
        if (parts.reservedTarget.empty() || parts.reservedTarget.find('/') != std::string::npos ||
            parts.reservedTarget == "." || parts.reservedTarget == "..") {
            return std::nullopt;
        }
        name = name.substr(0, mark);
    }
    const auto firstDash = name.find('-');
    const auto secondDash = name.find('-', firstDash == std::string_view::npos ? 0 : firstDash + 1);
    if (firstDash == std::string_view::npos || secondDash == std::string_view::npos) {
        return std::nullopt;
    }
    unsigned counter = 0;
    unsigned long long ticks = 0;
    if (!ReadNumber(name.substr(0, firstDash), parts.ownerProcess) ||
        !ReadNumber(name.substr(firstDash + 1, secondDash - firstDash - 1), counter) ||
        !ReadNumber(name.substr(secondDash + 1), ticks, 16) || name.size() - secondDash - 1 > 6) {
        return std::nullopt;
    }
    return parts;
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
