// SPDX-License-Identifier: GPL-3.0-or-later
// Staged copies with POSIX and Linux calls: O_TMPFILE or a hidden temporary, copy_file_range,
// sync_file_range to start the write-back, and linkat, renameat2(RENAME_NOREPLACE) or an
// exclusively created reservation to place.
#include "platform/staged_copy.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <linux/magic.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>

#include <algorithm>
#include <array>
#include <vector>

#include "platform/durable_flush.h"
#include "platform/fault_injection.h"
#include "platform/open_file_limit.h"
#include "platform/staging_temporaries.h"
#include "platform/stat_identity.h"

namespace kadoro {
namespace {

// The largest piece handed to the kernel at once; the copy goes on until the source's end.
constexpr std::size_t kCopyPiece = std::size_t{16} << 20;

// Copies of at least this size start their write-back as soon as they are staged.
constexpr off_t kEarlyWriteBackBytes = 64 * 1024;

UniqueFd CreateUnnamedTemporary(int folder) {
    return UniqueFd(::openat(folder, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0600));
}

// Links an O_TMPFILE file into the folder under name; fails with EEXIST when the name is taken.
bool LinkUnnamed(int file, int folder, const std::string& name) {
    char procPath[64];
    std::snprintf(procPath, sizeof procPath, "/proc/self/fd/%d", file);
    if (::linkat(AT_FDCWD, procPath, folder, name.c_str(), AT_SYMLINK_FOLLOW) == 0) return true;
    if (errno != ENOENT) return false;
    // Without /proc, a process allowed to may link the descriptor itself.
    return ::linkat(file, "", folder, name.c_str(), AT_EMPTY_PATH) == 0;
}

bool NoRenameNoReplace(int error) {
    return error == EINVAL || error == ENOSYS || error == EOPNOTSUPP;
}

enum class NamedPlacing { Rename, Link, None };

// Tries, with two hidden names, which way this folder's file system places a named temporary.
NamedPlacing ProbeNamedPlacing(int folder) {
    std::string first;
    if (!CreateLockedTemporary(folder, first)) return NamedPlacing::Rename;  // Stage will say why
    const std::string second = NewTemporaryName();
    NamedPlacing placing = NamedPlacing::None;
    if (::renameat2(folder, first.c_str(), folder, second.c_str(), RENAME_NOREPLACE) == 0) {
        ::unlinkat(folder, second.c_str(), 0);
        return NamedPlacing::Rename;
    }
    if (NoRenameNoReplace(errno) &&
        ::linkat(folder, first.c_str(), folder, second.c_str(), 0) == 0) {
        placing = NamedPlacing::Link;
        ::unlinkat(folder, second.c_str(), 0);
    }
    ::unlinkat(folder, first.c_str(), 0);
    return placing;
}

bool UnnamedTemporariesWork(int folder) {
    UniqueFd probe = CreateUnnamedTemporary(folder);
    if (!probe) return false;
    const std::string name = NewTemporaryName();
    if (!LinkUnnamed(probe.get(), folder, name)) return false;
    ::unlinkat(folder, name.c_str(), 0);
    return true;
}

bool OutOfDescriptors(int error) {
    return error == EMFILE || error == ENFILE;
}

// Places a complete, durable temporary under targetName where neither renameat2's no-replace
// nor link works: the name is reserved empty by an exclusive create, then the temporary is
// renamed over that reservation. A kill between the two leaves the empty reservation and the
// temporary that names it, which the next run removes together; a partial photograph never
// stands under a final name.
bool FillReservation(int folder, std::string& stagedName, const std::string& targetName) {
    auto parts = ParseTemporaryName(stagedName);
    if (!parts || parts->reservedTarget != targetName) {
        // Staged for another name: let the temporary record this one before it is reserved.
        std::string renamed;
        UniqueFd marker = CreateLockedTemporary(folder, renamed, targetName);
        if (!marker || ::renameat(folder, stagedName.c_str(), folder, renamed.c_str()) != 0) {
            if (marker) ::unlinkat(folder, renamed.c_str(), 0);
            return false;
        }
        stagedName = renamed;
    }
    UniqueFd reservation(
        ::openat(folder, targetName.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (!reservation) return false;  // EEXIST: the name is taken
    if (::renameat(folder, stagedName.c_str(), folder, targetName.c_str()) != 0) {
        const int error = errno;
        ::unlinkat(folder, targetName.c_str(), 0);
        errno = error == EEXIST ? EIO : error;  // the name was ours: not "taken"
        return false;
    }
    return true;
}

bool WriteAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

// Copies from the current position of from to its end, however far that is by now; a source that
// runs past expectedSize has changed, and the copy stops there rather than chase a growing file.
bool CopyToEnd(int from, int to, const std::string& sourcePath, std::int64_t expectedSize,
               std::int64_t& copied) {
    bool inKernel = true;
    std::vector<char> buffer;
    for (;;) {
        ssize_t moved = 0;
        if (inKernel) {
            moved = ::copy_file_range(from, nullptr, to, nullptr, kCopyPiece, 0);
            if (moved < 0 && errno == EINTR) continue;
            if (moved < 0 && copied == 0 &&
                (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP)) {
                inKernel = false;  // no in-kernel copy between these files
                continue;
            }
        } else {
            buffer.resize(std::size_t{1} << 20);
            moved = ::read(from, buffer.data(), buffer.size());
            if (moved < 0 && errno == EINTR) continue;
            if (moved > 0 && !WriteAll(to, buffer.data(), static_cast<std::size_t>(moved))) {
                return false;
            }
        }
        if (moved < 0) return false;
        if (moved == 0) return true;
        copied += moved;
        if (copied > expectedSize) return true;
        if (const auto& hook = ActiveFaults().afterCopyPiece) hook(sourcePath);
    }
}

// syncfs is trusted only where the crash tests have shown that it reaches the disk and reports
// its errors. On FUSE it never reaches a daemon such as bindfs or sshfs, and exfat-fuse and
// ntfs-3g write their cached pages without flushing the device; network and unknown file
// systems give no promise either.
FlushScope FlushScopeOf(int folder) {
    struct statfs facts {};
    if (::fstatfs(folder, &facts) != 0) return FlushScope::EachFile;
    switch (static_cast<unsigned long>(facts.f_type)) {
        case EXT4_SUPER_MAGIC:  // also ext2 and ext3
        case XFS_SUPER_MAGIC:
        case BTRFS_SUPER_MAGIC:
            return FlushScope::WholeFileSystem;
        default:
            return FlushScope::EachFile;
    }
}

// Gives the copy the source's permission bits where its file system can store them. FAT and
// exFAT keep no such bits: the kernel's vfat refuses a mode it cannot store with EPERM, FUSE file
// systems without a chmod answer ENOSYS. The photograph is the bytes, not its mode: the copy then
// keeps what the file system gives it. Any other failure fails the copy.
bool CopyPermissionBits(int file, mode_t sourceMode) {
    if (::fchmod(file, sourceMode & 0777) == 0) return true;
    return errno == EPERM || errno == ENOSYS || errno == EOPNOTSUPP;
}

// Some FUSE file systems (fusefat) write the folder entry of a renamed open file with the time of
// the rename, losing the last-write time set on it before. Setting it again after the rename keeps
// it; where it cannot be set, the photograph is still whole, so that is no failure. The access
// time is set to now rather than left alone: fusefat takes a time left alone for the rename's.
void KeepLastWriteTimeAfterRename(int file, const FileIdentity& source) {
    const std::array<timespec, 2> times = {timespec{0, UTIME_NOW},
                                           timespec{static_cast<time_t>(source.modifiedSeconds),
                                                    static_cast<long>(source.modifiedNanoseconds)}};
    ::futimens(file, times.data());
}

}  // namespace

std::optional<DestinationFolder> DestinationFolder::Open(const std::string& path) {
    UniqueFd folder(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder) return std::nullopt;
    RemoveStaleTemporaries(folder.get());
    StagingMethod method = StagingMethod::UnnamedTemporary;
    if (!UnnamedTemporariesWork(folder.get())) {
        method = ProbeNamedPlacing(folder.get()) == NamedPlacing::None
                     ? StagingMethod::DirectExclusive
                     : StagingMethod::NamedTemporary;
    }
    const FlushScope scope = FlushScopeOf(folder.get());
    return DestinationFolder(path, std::move(folder), method, scope);
}

std::optional<DestinationFolder> DestinationFolder::OpenWithMethod(
    const std::string& path, StagingMethod method, std::optional<FlushScope> scope) {
    UniqueFd folder(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder) return std::nullopt;
    const FlushScope decided = scope.value_or(FlushScopeOf(folder.get()));
    return DestinationFolder(path, std::move(folder), method, decided);
}

bool DestinationFolder::PlacementFlushNeedsFiles() const {
    return flushScope_ == FlushScope::EachFile;
}

StageResult DestinationFolder::Stage(const std::string& sourcePath, const std::string& targetName,
                                     StagedCopy& copy) const {
    // O_NONBLOCK keeps a FIFO under a camera file's name from hanging the open.
    // The error of a failed call is kept before anything else can change errno.
    const auto noteFailure = [&copy] {
        copy.failure_ = std::error_code(errno, std::generic_category());
    };
    UniqueFd from(::open(sourcePath.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (!from) {
        noteFailure();
        return OutOfDescriptors(errno) ? StageResult::OutOfDescriptors : StageResult::Failed;
    }
    struct stat before {};
    if (::fstat(from.get(), &before) != 0 || !S_ISREG(before.st_mode)) return StageResult::Failed;

    StagedCopy staged;
    if (!CreateStagingFile(targetName, staged)) {
        noteFailure();
        return OutOfDescriptors(errno) ? StageResult::OutOfDescriptors : StageResult::Failed;
    }

    std::int64_t copied = 0;
    const bool complete =
        CopyToEnd(from.get(), staged.file_.get(), sourcePath, before.st_size, copied);
    if (!complete) noteFailure();
    struct stat after {};
    const bool statted = ::fstat(from.get(), &after) == 0;
    StageResult result = StageResult::Staged;
    if (!complete || !statted) {
        result = StageResult::Failed;
    } else if (IdentityOf(after) != IdentityOf(before) || copied != after.st_size) {
        result = StageResult::SourceChanged;
    } else {
        const std::array<timespec, 2> times = {before.st_atim, before.st_mtim};
        if (!CopyPermissionBits(staged.file_.get(), before.st_mode) ||
            ::futimens(staged.file_.get(), times.data()) != 0) {
            noteFailure();
            result = StageResult::Failed;
        }
    }
    if (result != StageResult::Staged) {
        Discard(staged);
        return result;
    }
    // Start the write-back of a larger copy now, so that the flush of its group finds little
    // left to do. A small one waits for that flush, which writes a whole group's small files
    // back at once: each start costs a request to the device, on a virtual disk as much time
    // as writing a few kilobytes.
    if (before.st_size >= kEarlyWriteBackBytes) {
        ::sync_file_range(staged.file_.get(), 0, 0, SYNC_FILE_RANGE_WRITE);
    }
    staged.source_ = IdentityOf(before);
    copy = std::move(staged);
    return StageResult::Staged;
}

bool DestinationFolder::CreateStagingFile(const std::string& targetName, StagedCopy& staged) const {
    switch (method_) {
        case StagingMethod::UnnamedTemporary:
            staged.file_ = CreateUnnamedTemporary(folder_.get());
            break;
        case StagingMethod::NamedTemporary:
            staged.file_ = CreateLockedTemporary(folder_.get(), staged.stagedName_);
            break;
        case StagingMethod::DirectExclusive:
            staged.file_ = CreateLockedTemporary(folder_.get(), staged.stagedName_, targetName);
            break;
    }
    return static_cast<bool>(staged.file_);
}

StageResult DestinationFolder::StageBuilt(std::span<const std::uint8_t> bytes,
                                          const std::string& sourcePath,
                                          const FileIdentity& builtFrom,
                                          const std::string& targetName, StagedCopy& copy) const {
    // The bytes were read already: the source need only still be the file they came from.
    struct stat source {};
    if (::stat(sourcePath.c_str(), &source) != 0 || !S_ISREG(source.st_mode)) {
        return StageResult::Failed;
    }
    if (IdentityOf(source) != builtFrom) return StageResult::SourceChanged;

    StagedCopy staged;
    if (!CreateStagingFile(targetName, staged)) {
        copy.failure_ = std::error_code(errno, std::generic_category());
        return OutOfDescriptors(errno) ? StageResult::OutOfDescriptors : StageResult::Failed;
    }
    const std::array<timespec, 2> times = {source.st_atim, source.st_mtim};
    if (!WriteAll(staged.file_.get(), reinterpret_cast<const char*>(bytes.data()), bytes.size()) ||
        !CopyPermissionBits(staged.file_.get(), source.st_mode) ||
        ::futimens(staged.file_.get(), times.data()) != 0) {
        copy.failure_ = std::error_code(errno, std::generic_category());
        Discard(staged);
        return StageResult::Failed;
    }
    if (static_cast<off_t>(bytes.size()) >= kEarlyWriteBackBytes) {
        ::sync_file_range(staged.file_.get(), 0, 0, SYNC_FILE_RANGE_WRITE);
    }
    staged.source_ = builtFrom;
    copy = std::move(staged);
    return StageResult::Staged;
}

bool DestinationFolder::ReadsBackAs(const StagedCopy& copy,
                                    std::span<const std::uint8_t> expected) const {
    // On the local file systems whose flush is trusted, every descriptor of a file reads the same
    // cached pages, so the one that wrote it serves. Behind FUSE and elsewhere the file is read
    // through a descriptor of its own: fusefat answers a read through the descriptor that wrote
    // the file, before it is flushed, with stale bytes, while what it stores is right.
    UniqueFd reader;
    if (flushScope_ != FlushScope::WholeFileSystem) {
        if (copy.stagedName_.empty()) {
            char procPath[64];
            std::snprintf(procPath, sizeof procPath, "/proc/self/fd/%d", copy.file_.get());
            reader = UniqueFd(::open(procPath, O_RDONLY | O_CLOEXEC));
        } else {
            reader = UniqueFd(::openat(folder_.get(), copy.stagedName_.c_str(),
                                       O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
        }
        struct stat status {
        }, written{};
        if (reader &&
            (::fstat(reader.get(), &status) != 0 || ::fstat(copy.file_.get(), &written) != 0 ||
             status.st_ino != written.st_ino || status.st_dev != written.st_dev)) {
            return false;
        }
    }
    const int fd = reader ? reader.get() : copy.file_.get();
    // One byte more than expected shows a file longer than it should be.
    constexpr std::size_t kMostAtOnce = std::size_t{4} << 20;
    std::vector<std::uint8_t> chunk(std::min(expected.size() + 1, kMostAtOnce));
    std::size_t compared = 0;
    for (;;) {
        const ssize_t got = ::pread(fd, chunk.data(), chunk.size(), static_cast<off_t>(compared));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;
        if (got == 0) return compared == expected.size();
        const auto read = static_cast<std::size_t>(got);
        if (read > expected.size() - compared ||
            !std::equal(chunk.begin(), chunk.begin() + got, expected.begin() + compared)) {
            return false;
        }
        compared += read;
    }
}

bool DestinationFolder::MakeDurable(std::span<StagedCopy* const> copies) const {
    if (copies.size() == 1) return FlushFileData(copies.front()->file_.get());
    if (flushScope_ == FlushScope::WholeFileSystem) {
        return copies.empty() || FlushWholeFileSystem(folder_.get());
    }
    // Each copy's own flush goes through the daemon to the disk and reports that copy's error,
    // so a copy that fails fails alone.
    for (StagedCopy* copy : copies) {
        copy->dataFlushFailed_ = !FlushFileData(copy->file_.get());
    }
    return true;
}

bool DestinationFolder::ConfirmWrittenBack(const StagedCopy& copy) const {
    if (copy.dataFlushFailed_) return false;
    return CheckWrittenBack(copy.file_.get());
}

PlaceResult DestinationFolder::Place(StagedCopy& copy, const std::string& targetName) const {
    bool placed = false;
    switch (method_) {
        case StagingMethod::UnnamedTemporary:
            placed = LinkUnnamed(copy.file_.get(), folder_.get(), targetName);
            break;
        case StagingMethod::NamedTemporary:
            placed = ::renameat2(folder_.get(), copy.stagedName_.c_str(), folder_.get(),
                                 targetName.c_str(), RENAME_NOREPLACE) == 0;
            if (!placed && NoRenameNoReplace(errno) &&
                ::linkat(folder_.get(), copy.stagedName_.c_str(), folder_.get(), targetName.c_str(),
                         0) == 0) {
                ::unlinkat(folder_.get(), copy.stagedName_.c_str(), 0);
                placed = true;
            }
            break;
        case StagingMethod::DirectExclusive:
            placed = FillReservation(folder_.get(), copy.stagedName_, targetName);
            break;
    }
    if (!placed) return errno == EEXIST ? PlaceResult::TargetExists : PlaceResult::Failed;
    if (method_ != StagingMethod::UnnamedTemporary) {
        KeepLastWriteTimeAfterRename(copy.file_.get(), copy.source_);
    }
    // The file stays open: making the placement durable may flush it once more.
    copy.stagedName_.clear();
    return PlaceResult::Placed;
}

bool DestinationFolder::MakePlacementDurable(std::span<StagedCopy* const> copies) const {
    if (copies.empty()) return true;
    if (copies.size() == 1 || flushScope_ == FlushScope::EachFile) {
        // Each file's link count and size, then the names that lead to them.
        for (StagedCopy* copy : copies) {
            if (!FlushFileData(copy->file_.get())) return false;
        }
        if (flushScope_ == FlushScope::EachFile) {
            // A FUSE file system may keep what it still has to write about a file until the file
            // is closed (the release of its handle) and write it then, long after the source was
            // deleted. Closed first, the folder's flush that follows covers it.
            for (StagedCopy* copy : copies) {
                if (!copy->file_.Close()) return false;
            }
        }
        return FlushFolderEntries(folder_.get());
    }
    return FlushWholeFileSystem(folder_.get());
}

bool DestinationFolder::MakeDurableWithPlacement(std::span<StagedCopy* const>) const {
    return FlushWholeFileSystem(folder_.get());
}

void DestinationFolder::Discard(StagedCopy& copy) const {
    copy.file_.Reset();
    if (!copy.stagedName_.empty()) ::unlinkat(folder_.get(), copy.stagedName_.c_str(), 0);
    copy.stagedName_.clear();
}

void DestinationFolder::Close(StagedCopy& copy) const {
    if (copy.stagedName_.empty()) copy.file_.Reset();
}

void DestinationFolder::Remove(const std::string& targetName) const {
    ::unlinkat(folder_.get(), targetName.c_str(), 0);
}

std::size_t MaxOpenStagedCopies() {
    // What is left after the descriptors open now and a margin for the files the run opens
    // besides its staged copies (a source being read, the folders, the readers).
    constexpr std::size_t kMargin = 8;
    constexpr std::size_t kMost = 256;
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return kMost;
    const std::size_t total = static_cast<std::size_t>(limit.rlim_cur);
    const std::size_t used = CountOpenDescriptors();
    const std::size_t spare = total > used + kMargin ? total - used - kMargin : 0;
    return std::clamp<std::size_t>(spare, 1, kMost);
}

bool CopiesShareBlocks(const std::string& sourceFolder, const DestinationFolder& destination) {
    struct stat source {
    }, target{};
    if (::stat(sourceFolder.c_str(), &source) != 0 ||
        ::fstat(destination.folder_.get(), &target) != 0 || source.st_dev != target.st_dev) {
        return false;
    }
    // Two unnamed files, the second cloned from the first: gone again when closed.
    UniqueFd original(
        ::openat(destination.folder_.get(), ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0600));
    UniqueFd clone(::openat(destination.folder_.get(), ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0600));
    const std::array<char, 4096> block{};
    return original && clone && WriteAll(original.get(), block.data(), block.size()) &&
           ::ioctl(clone.get(), FICLONE, original.get()) == 0;
}

}  // namespace kadoro
