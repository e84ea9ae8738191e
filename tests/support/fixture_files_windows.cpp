// SPDX-License-Identifier: GPL-3.0-or-later
// Files for tests on Windows: UTF-8 paths, long ones too (through the platform layer's wide
// paths, as Windows' own limit of 260 characters would refuse them), and read-only as the
// attribute that Windows has for what POSIX says with permission bits.
#include "support/fixture_files.h"

#include <windows.h>

#include <algorithm>
#include <stdexcept>

#include "platform/wide_text.h"

namespace kadoro::test {
namespace {

// Goes through the platform layer's wide paths, so long UTF-8 paths work too.
std::wstring Wide(const std::string& path) {
    return WidePath(path);
}

// FILETIME ticks (100 ns since 1601) of a count of seconds since 1970.
FILETIME FileTimeOf(std::time_t seconds) {
    // 11,644,473,600 seconds lie between 1601 and 1970, and each second is 10,000,000 ticks: time
    // 0 becomes 116,444,736,000,000,000 ticks.
    const auto ticks = (static_cast<std::uint64_t>(seconds) + 11'644'473'600ULL) * 10'000'000ULL;
    // FILETIME holds the 64-bit count as a low and a high 32-bit half.
    return {static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
}

// Owns a handle from CreateFileW, which returns INVALID_HANDLE_VALUE on failure, and closes it
// when it goes; it cannot be copied, so the handle is never closed twice.
class Handle {
public:
    explicit Handle(HANDLE handle) : handle_(handle) {}
    ~Handle() {
        if (handle_ != INVALID_HANDLE_VALUE) ::CloseHandle(handle_);
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    HANDLE get() const { return handle_; }
    explicit operator bool() const { return handle_ != INVALID_HANDLE_VALUE; }

private:
    HANDLE handle_;
};

}  // namespace

void WriteFileBytes(const std::string& path, const Bytes& bytes) {
    // CREATE_ALWAYS makes the file or empties an existing one, like trunc in the POSIX version.
    const Handle file(::CreateFileW(Wide(path).c_str(), GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) throw std::runtime_error("cannot write " + path);
    std::size_t written = 0;
    while (written < bytes.size()) {
        const auto piece =
            static_cast<DWORD>(std::min<std::size_t>(bytes.size() - written, 1 << 20));
        DWORD done = 0;
        // A call that writes nothing counts as failure, so the loop cannot spin forever.
        if (!::WriteFile(file.get(), bytes.data() + written, piece, &done, nullptr) || done == 0) {
            throw std::runtime_error("cannot write " + path);
        }
        written += done;
    }
}

Bytes ReadFileBytes(const std::string& path) {
    const Handle file(::CreateFileW(Wide(path).c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) throw std::runtime_error("cannot read " + path);
    Bytes bytes;
    std::uint8_t buffer[65536];
    // Reads 64 KiB at a time until ReadFile reports zero bytes, which is the end of the file.
    for (;;) {
        DWORD done = 0;
        if (!::ReadFile(file.get(), buffer, sizeof buffer, &done, nullptr)) {
            throw std::runtime_error("cannot read " + path);
        }
        if (done == 0) return bytes;
        bytes.insert(bytes.end(), buffer, buffer + done);
    }
}

std::vector<std::string> FolderEntries(const std::string& folder) {
    WIN32_FIND_DATAW entry{};
    const HANDLE search = ::FindFirstFileExW(Wide(folder + "\\*").c_str(), FindExInfoBasic, &entry,
                                             FindExSearchNameMatch, nullptr, 0);
    if (search == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot list " + folder);
    std::vector<std::string> names;
    do {
        const std::wstring_view name = entry.cFileName;
        // FindFirstFileExW returns "." and "..", unlike the POSIX iterator, so they are dropped to
        // give the same lists.
        if (name != L"." && name != L"..") names.push_back(Utf8FromWide(name));
    } while (::FindNextFileW(search, &entry));
    ::FindClose(search);
    // Sorted on the UTF-8 bytes, byte-wise as in the POSIX version.
    std::sort(names.begin(), names.end());
    return names;
}

void MakeFolders(const std::string& path) {
    // Each folder from the first below the root: "C:\a", "C:\a\b", ...
    for (std::size_t end = path.find_first_of("\\/", 3);;
         end = path.find_first_of("\\/", end + 1)) {
        const std::string folder = path.substr(0, end);
        // A name ending in ':' is a drive and is not made. An existing folder is fine.
        if (!folder.empty() && folder.back() != ':' &&
            !::CreateDirectoryW(Wide(folder).c_str(), nullptr) &&
            ::GetLastError() != ERROR_ALREADY_EXISTS) {
            throw std::runtime_error("cannot make the folder " + folder);
        }
        if (end == std::string::npos) break;
    }
    // An existing file of that name also reports ERROR_ALREADY_EXISTS, so the path is checked for
    // being a folder at the end.
    const DWORD attributes = ::GetFileAttributesW(Wide(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        throw std::runtime_error("not a folder: " + path);
    }
}

void SetLastWriteTime(const std::string& path, std::time_t seconds) {
    // FILE_WRITE_ATTRIBUTES is enough for SetFileTime, and FILE_FLAG_BACKUP_SEMANTICS lets folders
    // be opened too.
    const HANDLE file = ::CreateFileW(Wide(path).c_str(), FILE_WRITE_ATTRIBUTES,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot open " + path);
    const FILETIME time = FileTimeOf(seconds);
    // The creation time, passed as null, is left unchanged.
    const bool set = ::SetFileTime(file, nullptr, &time, &time) != 0;
    ::CloseHandle(file);
    if (!set) throw std::runtime_error("SetFileTime " + path);
}

std::time_t LastWriteTime(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!::GetFileAttributesExW(Wide(path).c_str(), GetFileExInfoStandard, &data)) {
        throw std::runtime_error("cannot examine " + path);
    }
    const std::uint64_t ticks = (std::uint64_t{data.ftLastWriteTime.dwHighDateTime} << 32) |
                                data.ftLastWriteTime.dwLowDateTime;
    // The reverse of FileTimeOf; the division drops ticks below a whole second.
    return static_cast<std::time_t>(ticks / 10'000'000ULL - 11'644'473'600ULL);
}

unsigned PermissionBits(const std::string& path) {
    const DWORD attributes = ::GetFileAttributesW(Wide(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) throw std::runtime_error("cannot examine " + path);
    // Only the read-only attribute exists, so the answer is 0444 or 0666.
    return (attributes & FILE_ATTRIBUTE_READONLY) != 0 ? 0444u : 0666u;
}

void SetPermissionBits(const std::string& path, unsigned bits) {
    // Windows knows only read-only or not: no write bit at all makes a file read-only.
    const DWORD attributes = (bits & 0222) == 0 ? FILE_ATTRIBUTE_READONLY : FILE_ATTRIBUTE_NORMAL;
    if (!::SetFileAttributesW(Wide(path).c_str(), attributes)) {
        throw std::runtime_error("SetFileAttributesW " + path);
    }
}

}  // namespace kadoro::test
