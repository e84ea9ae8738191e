// SPDX-License-Identifier: GPL-3.0-or-later
// Copies staged in a destination folder: complete and on their way to disk before they get their
// names, so that no file ever stands under its new name before its data is durable.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <system_error>
#include <vector>

#include "platform/file_identity.h"
#include "platform/native_file.h"

namespace kadoro {

// How copies are staged in a folder, decided once per folder by what its file system can do.
enum class StagingMethod {
    UnnamedTemporary,  // O_TMPFILE, then linked into place: a crash leaves nothing behind
    NamedTemporary,    // a hidden, locked temporary, then renamed (or linked) into place
    DirectExclusive,   // neither works: a hidden, locked temporary that fills the target after
                       // the target was reserved empty with an exclusive create
};

// How a folder's copies are made durable, decided once per folder by its file system.
enum class FlushScope {
    // One flush of the whole file system (syncfs) reaches the disk and reports its errors: the
    // local file systems whose crash behaviour is tested (ext4, xfs, btrfs).
    WholeFileSystem,
    // Anything else (FUSE, network, unknown file systems): syncfs may reach neither the daemon
    // nor the device there, so every copy and then its folder is flushed on its own.
    EachFile,
};

// A complete copy, open until it is dropped: without a name in the folder until it is placed.
class StagedCopy {
public:
    StagedCopy() = default;
    // The source as it was copied; its deletion must find it so.
    const FileIdentity& source() const { return source_; }
    // After a staging that failed: the system's error that made it fail, where it is known.
    std::error_code failure() const { return failure_; }

private:
    friend class DestinationFolder;
    NativeFile file_;
    std::string stagedName_;        // the hidden temporary's name, until placed
    bool dataFlushFailed_ = false;  // its own flush failed, where each copy is flushed alone
    FileIdentity source_;
    std::error_code failure_;
};

enum class StageResult {
    Staged,
    SourceChanged,     // the source grew, shrank or was rewritten while it was copied
    OutOfDescriptors,  // the process has no file descriptor left: commit what is staged first
    Failed,            // the source cannot be read or the copy cannot be written (disk full, ...)
};

enum class PlaceResult { Placed, TargetExists, Failed };

// An open destination folder. Every name it takes is a bare file name inside it.
class DestinationFolder {
public:
    // Opens the folder, decides its staging method and removes the temporaries that killed runs
    // left in it; nothing when it cannot be opened.
    static std::optional<DestinationFolder> Open(const std::string& path);
    // As Open, with the method given (tests use it to walk every method on one file system),
    // and the flush scope given or, without one, the file system's.
    static std::optional<DestinationFolder> OpenWithMethod(
        const std::string& path, StagingMethod method,
        std::optional<FlushScope> scope = std::nullopt);

    const std::string& path() const { return path_; }
    StagingMethod method() const { return method_; }
    FlushScope flushScope() const { return flushScope_; }

    // Whether making placed copies' names durable flushes each copy's file again, so that they
    // must stay open until then; else the folder's flush (with the next group's data) covers
    // them and they may be closed once placed.
    bool PlacementFlushNeedsFiles() const;

    // Copies the source's bytes to its end, then its permission bits and times, into a staged
    // copy, and starts writing a large copy to disk (a small one goes with MakeDurable). The
    // source must be the same file, of the same size, last-write time and change time, after
    // the copy as before it. targetName is the name the copy is meant for; Place may still give
    // it another.
    StageResult Stage(const std::string& sourcePath, const std::string& targetName,
                      StagedCopy& copy) const;

    // Writes bytes built from the source (a converted form of it) into a staged copy with the
    // source's permission bits and times. The source must still be the file the bytes were built
    // from (builtFrom, taken when it was read), since its deletion will be asked for it.
    StageResult StageBuilt(std::span<const std::uint8_t> bytes, const std::string& sourcePath,
                           const FileIdentity& builtFrom, const std::string& targetName,
                           StagedCopy& copy) const;

    // Whether the staged copy's file reads back as exactly these bytes.
    bool ReadsBackAs(const StagedCopy& copy, std::span<const std::uint8_t> expected) const;

    // Makes the staged copies' data durable: one copy by its own flush, several by one flush of
    // the whole file system where that is trusted, else each by its own flush. Each copy's own
    // write-back must then be confirmed.
    bool MakeDurable(std::span<StagedCopy* const> copies) const;

    // Whether this copy's data reached the disk, asked of its own file after MakeDurable: the
    // flush of the whole file system reports an error only once, maybe to another group; where
    // each copy was flushed alone, that flush's own result answers.
    bool ConfirmWrittenBack(const StagedCopy& copy) const;

    // Gives a durable staged copy its name, never replacing anything that stands there.
    PlaceResult Place(StagedCopy& copy, const std::string& targetName) const;

    // Makes the placed copies durable under their names, with everything the file system needs
    // to find them after a power cut: their names, and their link counts and sizes, which a file
    // system without a journal only writes with the file: one flush of the whole file system
    // where that is trusted, else each file's flush and then the folder's. Before this returns
    // true no source of theirs may be deleted.
    bool MakePlacementDurable(std::span<StagedCopy* const> copies) const;

    // Makes the staged copies' data durable together with the names, link counts and sizes of
    // the copies placed last in this folder: on Linux one flush of the whole file system covers
    // both; on Windows each copy's data is flushed, then the folder. Only where
    // PlacementFlushNeedsFiles is false.
    bool MakeDurableWithPlacement(std::span<StagedCopy* const> copies) const;

    // Drops a staged copy that was not placed.
    void Discard(StagedCopy& copy) const;

    // Closes a placed copy's file, which only a flush of that one file needs.
    void Close(StagedCopy& copy) const;

    // Removes a placed copy again (its source is still there).
    void Remove(const std::string& targetName) const;

private:
    friend bool CopiesShareBlocks(const std::string&, const DestinationFolder&);
    // A new staged file in the folder, by the folder's staging method.
    bool CreateStagingFile(const std::string& targetName, StagedCopy& staged) const;
    DestinationFolder(std::string path, NativeFile folder, StagingMethod method, FlushScope scope)
        : path_(std::move(path)), folder_(std::move(folder)), method_(method), flushScope_(scope) {}

    std::string path_;
    NativeFile folder_;
    StagingMethod method_;
    FlushScope flushScope_;
};

// How many staged copies may be open at once: each holds a file descriptor until its group is
// committed. Sized from the descriptors this process has left, at least one.
std::size_t MaxOpenStagedCopies();

// Whether copies from sourceFolder into destination share the source's blocks (a reflink on
// xfs or btrfs) instead of copying its bytes.
bool CopiesShareBlocks(const std::string& sourceFolder, const DestinationFolder& destination);

}  // namespace kadoro
