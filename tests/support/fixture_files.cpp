// SPDX-License-Identifier: GPL-3.0-or-later
// Files for tests.
#include "support/fixture_files.h"

#include <sys/stat.h>
#include <utime.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace kadoro::test {

void WriteFileBytes(const std::string& path, const Bytes& bytes) {
    // trunc replaces any earlier content of the file.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // The stream state covers both a failed open and a failed write.
    if (!out) throw std::runtime_error("cannot write " + path);
}

Bytes ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    // In bulk, not a character at a time: tests read many large files in sanitizer builds too.
    std::ostringstream content;
    // The whole file is copied through its stream buffer in one call.
    content << in.rdbuf();
    const std::string text = std::move(content).str();
    Bytes bytes(text.size());
    // The copy is skipped for an empty file, whose data() pointer need not point anywhere.
    if (!text.empty()) std::memcpy(bytes.data(), text.data(), text.size());
    return bytes;
}

std::vector<std::string> FolderEntries(const std::string& folder) {
    std::vector<std::string> names;
    // directory_iterator leaves out "." and ".." and includes hidden names.
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

void MakeFolders(const std::string& path) {
    std::filesystem::create_directories(path);
}

void SetLastWriteTime(const std::string& path, std::time_t seconds) {
    // Access and modification time both get the same value.
    const utimbuf times{seconds, seconds};
    if (::utime(path.c_str(), &times) != 0) throw std::runtime_error("utime " + path);
}

std::time_t LastWriteTime(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) throw std::runtime_error("stat " + path);
    return status.st_mtime;
}

unsigned PermissionBits(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) throw std::runtime_error("stat " + path);
    // 07777 keeps the permission bits together with setuid, setgid and sticky, and drops the
    // file-type bits.
    return status.st_mode & 07777;
}

void SetPermissionBits(const std::string& path, unsigned bits) {
    if (::chmod(path.c_str(), bits) != 0) throw std::runtime_error("chmod " + path);
}

}  // namespace kadoro::test
