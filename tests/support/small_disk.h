// SPDX-License-Identifier: GPL-3.0-or-later
// A real, nearly full disk for tests: a size-limited tmpfs mounted inside a temporary folder.
#pragma once

#include <cstddef>
#include <string>

namespace kadoro::test {

class SmallDisk {
public:
    // Mounts a tmpfs of the given size at folder; mounting needs root (as in CI).
    SmallDisk(const std::string& folder, std::size_t bytes);
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool mounted() const { return mounted_; }
    const std::string& path() const { return folder_; }

    // The bytes its files take now.
    std::size_t UsedBytes() const;
    // Sets a new size limit, which may not be below what it holds; false (errno set) otherwise.
    bool Resize(std::size_t bytes);

private:
    std::string folder_;
    bool mounted_ = false;
};

}  // namespace kadoro::test
