// SPDX-License-Identifier: GPL-3.0-or-later
// Staged copies with wide Windows calls: a hidden temporary in the destination folder, copied
// with ReadFile and WriteFile, flushed with FlushFileBuffers, then renamed into place with
// MoveFileExW without MOVEFILE_REPLACE_EXISTING, which never replaces a file.
#include "platform/staged_copy.h"

#include <windows.h>

#include <algorithm>
#include <vector>

#include "platform/durable_flush.h"
#include "platform/fault_injection.h"
#include "platform/path_text.h"
#include "platform/staging_temporaries_windows.h"
#include "platform/wide_text.h"

namespace kadoro {
namespace {

constexpr DWORD kCopyPiece = DWORD{1} << 20;

bool OutOfHandles(DWORD error) {
    return error == ERROR_TOO_MANY_OPEN_FILES || error == ERROR_NO_SYSTEM_RESOURCES;
}

bool WriteAll(HANDLE file, const char* data, DWORD size) {
    while (size > 0) {
        DWORD written = 0;
        if (!::WriteFile(file, data, size, &written, nullptr) || written == 0) return false;
        data += written;
        size -= written;
    }
    return true;
}

// Copies from the source's current position to its end; a source that runs past expectedSize
// has changed, and the copy stops there.
bool CopyToEnd(HANDLE from, HANDLE to, const std::string& sourcePath, std::int64_t expectedSize,
               std::int64_t& copied) {
    std::vector<char> buffer(kCopyPiece);
    for (;;) {
        DWORD got = 0;
        if (!::ReadFile(from, buffer.data(), kCopyPiece, &got, nullptr)) return false;
        if (got == 0) return true;
        if (!WriteAll(to, buffer.data(), got)) return false;
        copied += got;
        if (copied > expectedSize) return true;
        if (const auto& hook = ActiveFaults().afterCopyPiece) hook(sourcePath);
    }
}

// Sets the file's attributes, leaving its times alone.
bool SetAttributes(HANDLE file, DWORD attributes) {
    FILE_BASIC_INFO basic{};
    basic.FileAttributes = attributes == 0 ? FILE_ATTRIBUTE_NORMAL : attributes;
    return ::SetFileInformationByHandle(file, FileBasicInfo, &basic, sizeof basic) != 0;
}

DWORD AttributesOf(HANDLE file) {
    FILE_BASIC_INFO basic{};
    return ::GetFileInformationByHandleEx(file, FileBasicInfo, &basic, sizeof basic)
               ? basic.FileAttributes
               : 0;
}

NativeFile OpenFolderForFlushing(const std::string& path) {
    return NativeFile(::CreateFileW(WidePath(path).c_str(), GENERIC_READ | GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
}

bool IsFolderHandle(HANDLE handle) {
    BY_HANDLE_FILE_INFORMATION information{};
    return ::GetFileInformationByHandle(handle, &information) &&
           (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

}  // namespace

std::optional<DestinationFolder> DestinationFolder::Open(const std::string& path) {
    NativeFile folder = OpenFolderForFlushing(path);
    if (!folder || !IsFolderHandle(folder.get())) return std::nullopt;
    RemoveStaleTemporaries(path);
    // Every Windows file system renames without replacing: nothing to probe.
    return DestinationFolder(path, std::move(folder), StagingMethod::NamedTemporary,
                             FlushScope::EachFile);
}

std::optional<DestinationFolder> DestinationFolder::OpenWithMethod(
    const std::string& path, StagingMethod method, std::optional<FlushScope> scope) {
    // Windows has no unnamed files, and never needs a reservation; nor can it flush a whole
    // volume without an administrator's rights.
    if (method != StagingMethod::NamedTemporary) return std::nullopt;
    if (scope && *scope != FlushScope::EachFile) return std::nullopt;
    NativeFile folder = OpenFolderForFlushing(path);
    if (!folder || !IsFolderHandle(folder.get())) return std::nullopt;
    return DestinationFolder(path, std::move(folder), method, FlushScope::EachFile);
}

bool DestinationFolder::PlacementFlushNeedsFiles() const {
    // A rename with MOVEFILE_WRITE_THROUGH returns once the new name is written; the folder's
    // flush then covers it, with or without the file open.
    return false;
}

StageResult DestinationFolder::Stage(const std::string& sourcePath, const std::string&,
                                     StagedCopy& copy) const {
    // Others may read the source while it is copied, but neither write, rename nor delete it.
    NativeFile from(::CreateFileW(WidePath(sourcePath).c_str(), GENERIC_READ, FILE_SHARE_READ,
                                  nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!from)
        return OutOfHandles(::GetLastError()) ? StageResult::OutOfDescriptors : StageResult::Failed;
    FileIdentity before;
    FILE_BASIC_INFO sourceBasic{};
    if (::GetFileType(from.get()) != FILE_TYPE_DISK || !IdentityOfHandle(from.get(), before) ||
        !::GetFileInformationByHandleEx(from.get(), FileBasicInfo, &sourceBasic,
                                        sizeof sourceBasic) ||
        (sourceBasic.FileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return StageResult::Failed;
    }

    StagedCopy staged;
    staged.file_ = CreateLockedTemporary(path_, staged.stagedName_);
    if (!staged.file_) {
        return OutOfHandles(::GetLastError()) ? StageResult::OutOfDescriptors : StageResult::Failed;
    }
    std::int64_t copied = 0;
    const bool complete =
        CopyToEnd(from.get(), staged.file_.get(), sourcePath, before.size, copied);
    FileIdentity after;
    const bool asked = IdentityOfHandle(from.get(), after);
    StageResult result = StageResult::Staged;
    if (!complete || !asked) {
        result = StageResult::Failed;
    } else if (after != before || copied != after.size) {
        result = StageResult::SourceChanged;
    } else {
        // The source's times, and its read-only attribute as a copy keeps it; hidden until placed.
        FILE_BASIC_INFO basic{};
        basic.LastAccessTime = sourceBasic.LastAccessTime;
        basic.LastWriteTime = sourceBasic.LastWriteTime;
        basic.FileAttributes =
            FILE_ATTRIBUTE_HIDDEN | (sourceBasic.FileAttributes & FILE_ATTRIBUTE_READONLY);
        if (!::SetFileInformationByHandle(staged.file_.get(), FileBasicInfo, &basic,
                                          sizeof basic)) {
            result = StageResult::Failed;
        }
    }
    if (result != StageResult::Staged) {
        Discard(staged);
        return result;
    }
    staged.source_ = before;
    copy = std::move(staged);
    return StageResult::Staged;
}

StageResult DestinationFolder::StageBuilt(std::span<const std::uint8_t> bytes,
                                          const std::string& sourcePath,
                                          const FileIdentity& builtFrom, const std::string&,
                                          StagedCopy& copy) const {
    NativeFile from(::CreateFileW(WidePath(sourcePath).c_str(), GENERIC_READ, FILE_SHARE_READ,
                                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!from)
        return OutOfHandles(::GetLastError()) ? StageResult::OutOfDescriptors : StageResult::Failed;
    FileIdentity source;
    FILE_BASIC_INFO sourceBasic{};
    if (::GetFileType(from.get()) != FILE_TYPE_DISK || !IdentityOfHandle(from.get(), source) ||
        !::GetFileInformationByHandleEx(from.get(), FileBasicInfo, &sourceBasic,
                                        sizeof sourceBasic)) {
        return StageResult::Failed;
    }
    if (source != builtFrom) return StageResult::SourceChanged;

    StagedCopy staged;
    staged.file_ = CreateLockedTemporary(path_, staged.stagedName_);
    if (!staged.file_) {
        return OutOfHandles(::GetLastError()) ? StageResult::OutOfDescriptors : StageResult::Failed;
    }
    bool written = true;
    for (std::size_t offset = 0; written && offset < bytes.size();) {
        const auto piece =
            static_cast<DWORD>(std::min<std::size_t>(kCopyPiece, bytes.size() - offset));
        written = WriteAll(staged.file_.get(), reinterpret_cast<const char*>(bytes.data() + offset),
                           piece);
        offset += piece;
    }
    FILE_BASIC_INFO basic{};
    basic.LastAccessTime = sourceBasic.LastAccessTime;
    basic.LastWriteTime = sourceBasic.LastWriteTime;
    basic.FileAttributes =
        FILE_ATTRIBUTE_HIDDEN | (sourceBasic.FileAttributes & FILE_ATTRIBUTE_READONLY);
    if (!written ||
        !::SetFileInformationByHandle(staged.file_.get(), FileBasicInfo, &basic, sizeof basic)) {
        Discard(staged);
        return StageResult::Failed;
    }
    staged.source_ = builtFrom;
    copy = std::move(staged);
    return StageResult::Staged;
}

bool DestinationFolder::ReadsBackAs(const StagedCopy& copy,
                                    std::span<const std::uint8_t> expected) const {
    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(copy.file_.get(), &size) ||
        static_cast<std::uint64_t>(size.QuadPart) != expected.size()) {
        return false;
    }
    std::vector<std::uint8_t> chunk(64 * 1024);
    for (std::size_t compared = 0; compared < expected.size();) {
        OVERLAPPED at{};
        at.Offset = static_cast<DWORD>(compared & 0xFFFFFFFFu);
        at.OffsetHigh = static_cast<DWORD>(static_cast<std::uint64_t>(compared) >> 32);
        const auto wanted =
            static_cast<DWORD>(std::min<std::size_t>(chunk.size(), expected.size() - compared));
        DWORD got = 0;
        if (!::ReadFile(copy.file_.get(), chunk.data(), wanted, &got, &at) || got == 0 ||
            !std::equal(chunk.begin(), chunk.begin() + got, expected.begin() + compared)) {
            return false;
        }
        compared += got;
    }
    return true;
}

bool DestinationFolder::MakeDurable(std::span<StagedCopy* const> copies) const {
    // Windows lets only administrators flush a whole volume: each copy is flushed on its own.
    for (StagedCopy* copy : copies) {
        if (!FlushFileData(copy->file_.get())) return false;
    }
    return true;
}

bool DestinationFolder::ConfirmWrittenBack(const StagedCopy& copy) const {
    return CheckWrittenBack(copy.file_.get());
}

PlaceResult DestinationFolder::Place(StagedCopy& copy, const std::string& targetName) const {
    const DWORD attributes = AttributesOf(copy.file_.get());
    if (!SetAttributes(copy.file_.get(), attributes & ~DWORD{FILE_ATTRIBUTE_HIDDEN})) {
        return PlaceResult::Failed;
    }
    const std::wstring staged = WidePath(JoinFolderPath(path_, copy.stagedName_));
    const std::wstring target = WidePath(JoinFolderPath(path_, targetName));
    // Without MOVEFILE_REPLACE_EXISTING the rename fails when anything stands at the target.
    if (!::MoveFileExW(staged.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH)) {
        const DWORD error = ::GetLastError();
        SetAttributes(copy.file_.get(), attributes | FILE_ATTRIBUTE_HIDDEN);
        return error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS
                   ? PlaceResult::TargetExists
                   : PlaceResult::Failed;
    }
    copy.stagedName_.clear();
    return PlaceResult::Placed;
}

bool DestinationFolder::MakePlacementDurable(std::span<StagedCopy* const> copies) const {
    if (copies.empty()) return true;
    for (StagedCopy* copy : copies) {
        if (copy->file_ && !FlushFileData(copy->file_.get())) return false;
    }
    return FlushFolderEntries(folder_.get());
}

bool DestinationFolder::MakeDurableWithPlacement(std::span<StagedCopy* const> copies) const {
    return MakeDurable(copies) && FlushFolderEntries(folder_.get());
}

void DestinationFolder::Discard(StagedCopy& copy) const {
    // Closed first: the temporary's handle has no access to delete it, so that readers of the
    // placed copy, which do not share deletion, are not refused while it is open.
    copy.file_.Reset();
    if (!copy.stagedName_.empty()) {
        const std::wstring staged = WidePath(JoinFolderPath(path_, copy.stagedName_));
        ::SetFileAttributesW(staged.c_str(), FILE_ATTRIBUTE_NORMAL);
        ::DeleteFileW(staged.c_str());
    }
    copy.stagedName_.clear();
}

void DestinationFolder::Close(StagedCopy& copy) const {
    if (copy.stagedName_.empty()) copy.file_.Reset();
}

void DestinationFolder::Remove(const std::string& targetName) const {
    const std::wstring target = WidePath(JoinFolderPath(path_, targetName));
    ::SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_NORMAL);
    ::DeleteFileW(target.c_str());
}

std::size_t MaxOpenStagedCopies() {
    // Handles are plenty on Windows; the bound keeps a group's memory and flush time in reason.
    return 256;
}

bool CopiesShareBlocks(const std::string&, const DestinationFolder&) {
    return false;
}

}  // namespace kadoro
