// Files for tests on Windows: UTF-8 paths, and read-only as the attribute that Windows has for
// what POSIX says with permission bits.
#include "support/fixture_files.h"

#include <windows.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "support/windows_paths.h"

namespace kadoro::test {
namespace {

std::wstring Wide(const std::string& path) {
    return PathFromUtf8(path).wstring();
}

// FILETIME ticks (100 ns since 1601) of a count of seconds since 1970.
FILETIME FileTimeOf(std::time_t seconds) {
    const auto ticks = (static_cast<std::uint64_t>(seconds) + 11'644'473'600ULL) * 10'000'000ULL;
    return {static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
}

}  // namespace

void WriteFileBytes(const std::string& path, const Bytes& bytes) {
    std::ofstream out(PathFromUtf8(path), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path);
}

Bytes ReadFileBytes(const std::string& path) {
    std::ifstream in(PathFromUtf8(path), std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::ostringstream content;
    content << in.rdbuf();
    const std::string text = std::move(content).str();
    return Bytes(text.begin(), text.end());
}

std::vector<std::string> FolderEntries(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(PathFromUtf8(folder))) {
        names.push_back(Utf8Text(entry.path().filename()));
    }
    std::sort(names.begin(), names.end());
    return names;
}

void SetLastWriteTime(const std::string& path, std::time_t seconds) {
    const HANDLE file = ::CreateFileW(Wide(path).c_str(), FILE_WRITE_ATTRIBUTES,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot open " + path);
    const FILETIME time = FileTimeOf(seconds);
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
    return static_cast<std::time_t>(ticks / 10'000'000ULL - 11'644'473'600ULL);
}

unsigned PermissionBits(const std::string& path) {
    const DWORD attributes = ::GetFileAttributesW(Wide(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) throw std::runtime_error("cannot examine " + path);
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
