// SPDX-License-Identifier: GPL-3.0-or-later
// A FUSE program run in the foreground for a mount: started, waited for until its mount point
// appears, and unmounted and ended again when it goes, also when a test fails half way.
#pragma once

#include <string>
#include <vector>

#include "support/run_command.h"

namespace kadoro::test {

class FuseDaemon {
public:
    // Starts argv (a program that stays in the foreground) with its output going to outputFile,
    // and waits up to 10 s for a file system to appear at mountPoint. mounted() tells whether
    // it did, error() why not (with what the program printed).
    FuseDaemon(const std::vector<std::string>& argv, const std::string& mountPoint,
               const std::string& outputFile);
    // Unmounts (lazily if busy) and waits for the program; kills it if it hangs.
    ~FuseDaemon();
    FuseDaemon(const FuseDaemon&) = delete;
    FuseDaemon& operator=(const FuseDaemon&) = delete;

    bool mounted() const { return mounted_; }
    const std::string& error() const { return error_; }

    // Unmounts and waits for the program to end; false (error() says why) when the unmount
    // fails, the program does not end or it exits non-zero.
    bool Stop();
    void StopOrThrow();

private:
    std::string mountPoint_;
    std::string outputFile_;
    ChildProcess process_;
    bool mounted_ = false;
    std::string error_;
};

// Whether a file system is mounted at folder: it is then on another device than its parent.
bool IsMountPoint(const std::string& folder);

// What a file holds, as text ("" when it cannot be read).
std::string FileText(const std::string& path);

}  // namespace kadoro::test
