// SPDX-License-Identifier: GPL-3.0-or-later
// File-system operations with wide Windows calls: flushing and making a folder, deleting,
// existence and identity tests, the current folder and the folder part of a path.
#include "platform/file_operations.h"

#include <windows.h>

#include "platform/durable_flush.h"
#include "platform/native_file.h"
#include "platform/wide_text.h"

namespace kadoro {
namespace {

// OPEN_EXISTING makes a missing path fail; callers that must open a folder pass
// FILE_FLAG_BACKUP_SEMANTICS in flags.
NativeFile OpenForAttributes(const std::string& path, DWORD access, DWORD share, DWORD flags) {
    return NativeFile(::CreateFileW(WidePath(path).c_str(), access, share, nullptr, OPEN_EXISTING,
                                    flags, nullptr));
}

// The volume serial number plus the 64-bit file index identify a file; a failing query on either
// handle counts as different.
bool SameFileIdentity(void* a, void* b) {
    BY_HANDLE_FILE_INFORMATION first{}, second{};
    return ::GetFileInformationByHandle(a, &first) && ::GetFileInformationByHandle(b, &second) &&
           first.dwVolumeSerialNumber == second.dwVolumeSerialNumber &&
           first.nFileIndexHigh == second.nFileIndexHigh &&
           first.nFileIndexLow == second.nFileIndexLow;
}

}  // namespace

std::string FolderOf(const std::string& path) {
    // Both separators count; a colon as second character marks a drive prefix.
    const auto separator = path.find_last_of("\\/");
    const bool drive = path.size() >= 2 && path[1] == ':';
    // "C:b.jpg" gives "C:", and "b.jpg" gives ".".
    if (separator == std::string::npos) return drive ? path.substr(0, 2) : ".";
    // A root keeps its separator: "C:\", "\".
    if (separator == 0 || (drive && separator == 2)) return path.substr(0, separator + 1);
    // "C:\a\b.jpg" gives "C:\a".
    return path.substr(0, separator);
}

bool MakeFolder(const std::string& path) {
    // The null security argument gives the default descriptor; the call fails when anything stands
    // at path already.
    return ::CreateDirectoryW(WidePath(path).c_str(), nullptr) != 0;
}

std::error_code MakeFolderDurably(const std::string& path) {
    // GetLastError is read right after the failing call, before any other call can overwrite it.
    if (!MakeFolder(path))
        return std::error_code(static_cast<int>(::GetLastError()), std::system_category());
    // For "C:\new", FolderOf gives "C:\", so the drive's root folder is flushed.
    if (!FlushFolder(FolderOf(path))) {
        return std::error_code(static_cast<int>(::GetLastError()), std::system_category());
    }
    return {};
}

std::error_code OpeningForReadingError(const std::string& path) {
    // All sharing is granted, so a file others are writing still opens. Without
    // FILE_FLAG_BACKUP_SEMANTICS a folder fails to open here.
    const NativeFile file = OpenForAttributes(
        path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, 0);
    if (!file) return std::error_code(static_cast<int>(::GetLastError()), std::system_category());
    return {};
}

std::error_code WritingIntoFolderError(const std::string& folder) {
    // Only free space is tested; permission and read-only volumes give no error here. The first
    // output is the free space available to this caller.
    ULARGE_INTEGER available{};
    if (::GetDiskFreeSpaceExW(WidePath(folder).c_str(), &available, nullptr, nullptr) &&
        available.QuadPart == 0) {
        return std::error_code(ERROR_DISK_FULL, std::system_category());
    }
    return {};
}

std::string CurrentFolder() {
    // With no buffer, the call returns the length needed, the terminating null included.
    const DWORD length = ::GetCurrentDirectoryW(0, nullptr);
    if (length == 0) return {};
    std::wstring folder(length, L'\0');
    const DWORD written = ::GetCurrentDirectoryW(length, folder.data());
    // On success written excludes the null; a value of length or more means the folder changed
    // between the two calls.
    if (written == 0 || written >= length) return {};
    // This drops the slot that held the null.
    folder.resize(written);
    return Utf8FromWide(folder);
}

bool FlushFolder(const std::string& folder) {
    // FILE_FLAG_BACKUP_SEMANTICS is what lets the folder itself open.
    const NativeFile handle = OpenForAttributes(
        folder, GENERIC_READ | GENERIC_WRITE,
        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, FILE_FLAG_BACKUP_SEMANTICS);
    return handle && FlushFolderEntries(handle.get());
}

bool IsReadOnlyFile(const std::string& path) {
    const DWORD attributes = ::GetFileAttributesW(WidePath(path).c_str());
    // A read-only folder does not count, as on POSIX only plain files do.
    return attributes != INVALID_FILE_ATTRIBUTES &&
           (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)) ==
               FILE_ATTRIBUTE_READONLY;
}

DeleteOutcome DeleteFileChecked(const std::string& path, const FileIdentity* expected) {
    const std::wstring wide = WidePath(path);
    const DWORD attributes = ::GetFileAttributesW(wide.c_str());
    // A missing path or a folder gives Failed, never ReadOnly.
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return DeleteOutcome::Failed;
    }
    if (!expected) {
        // Without expected, the file is deleted by name. A read-only file is reported before
        // DeleteFileW, which would refuse it.
        if ((attributes & FILE_ATTRIBUTE_READONLY) != 0) return DeleteOutcome::ReadOnly;
        return ::DeleteFileW(wide.c_str()) ? DeleteOutcome::Deleted : DeleteOutcome::Failed;
    }
    // The file is checked and deleted through one handle that lets nobody write it meanwhile,
    // so that what is deleted is exactly the file that was checked.
    const NativeFile file = OpenForAttributes(path, DELETE | FILE_READ_ATTRIBUTES, FILE_SHARE_READ,
                                              FILE_ATTRIBUTE_NORMAL);
    // Sharing excludes writing and deleting, so the open fails, giving Failed, while another
    // handle has the file open for either.
    if (!file) return DeleteOutcome::Failed;
    FileIdentity identity;
    if (!IdentityOfHandle(file.get(), identity)) return DeleteOutcome::Failed;
    // Only an identity mismatch gives Changed; a failed query gives Failed.
    if (identity != *expected) return DeleteOutcome::Changed;
    FILE_BASIC_INFO basic{};
    // The attributes come through the same handle, so they belong to the file whose identity was
    // checked.
    if (!::GetFileInformationByHandleEx(file.get(), FileBasicInfo, &basic, sizeof basic)) {
        return DeleteOutcome::Failed;
    }
    if ((basic.FileAttributes & FILE_ATTRIBUTE_READONLY) != 0) return DeleteOutcome::ReadOnly;
    // The deletion mark takes effect when the last handle to the file closes; this one closes as
    // the function returns.
    FILE_DISPOSITION_INFO disposition{TRUE};
    return ::SetFileInformationByHandle(file.get(), FileDispositionInfo, &disposition,
                                        sizeof disposition)
               ? DeleteOutcome::Deleted
               : DeleteOutcome::Failed;
}

bool PathExists(const std::string& path) {
    // Anything at path, a folder included, counts; any failure of the query counts as nothing
    // there.
    return ::GetFileAttributesW(WidePath(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool IsSameFolder(const std::string& first, const std::string& second) {
    if (first == second) return true;
    constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    // Reading attributes with all sharing opens folders that others have in use; backup semantics
    // is needed for a folder to open.
    const NativeFile a =
        OpenForAttributes(first, FILE_READ_ATTRIBUTES, kShareAll, FILE_FLAG_BACKUP_SEMANTICS);
    const NativeFile b =
        OpenForAttributes(second, FILE_READ_ATTRIBUTES, kShareAll, FILE_FLAG_BACKUP_SEMANTICS);
    return a && b && SameFileIdentity(a.get(), b.get());
}

}  // namespace kadoro
