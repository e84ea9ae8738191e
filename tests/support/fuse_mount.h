// A FUSE file system mounted at a folder by its own program (bindfs, fusefat, exfat-fuse,
// ntfs-3g), unmounted again when it goes, also when a test fails half way.
#pragma once

#include <string>
#include <vector>

namespace kadoro::test {

class FuseMount {
public:
    // Runs command, which mounts at folder and returns once the mount is up (these programs put
    // themselves in the background); mounted() tells whether that worked, error() why not.
    FuseMount(const std::vector<std::string>& command, const std::string& folder);
    // Unmounts; a file system that stays busy is detached lazily.
    ~FuseMount();
    FuseMount(const FuseMount&) = delete;
    FuseMount& operator=(const FuseMount&) = delete;

    bool mounted() const { return mounted_; }
    const std::string& error() const { return error_; }

    // Unmounts and waits for the program to end, so that it has handed everything to the file
    // system or device below; false (errno set) if it stays mounted.
    bool Unmount();

private:
    std::string folder_;
    bool mounted_ = false;
    std::string error_;
};

// Whether a file system is mounted at folder: it is then on another device than its parent.
bool IsMountPoint(const std::string& folder);

}  // namespace kadoro::test
