// SPDX-License-Identifier: GPL-3.0-or-later
// The running kadoro_write_log_fs: starts it on its backing files, tells it to start logging, and
// unmounts and ends it again (also when a test fails half way).
#pragma once

#include <string>
#include <vector>

#include "support/fuse_daemon.h"

namespace kadoro::crash {

struct LoggedImageFiles {
    std::string backing;   // the image's bytes
    std::string snapshot;  // the image as it was when logging started
};

struct WriteLogFiles {
    std::vector<LoggedImageFiles> images;  // image 0, 1, ...
    std::string log;                       // the write log of all images
    std::string mountPoint;                // where /image0, /image1, ... and /control appear
    std::string output;                    // what the program printed
};

class WriteLogMount {
public:
    // Starts the program and waits until its images can be opened; throws when it does not come
    // up.
    WriteLogMount(const std::string& program, const WriteLogFiles& files);

    std::string imagePath(std::size_t image) const {
        return files_.mountPoint + "/image" + std::to_string(image);
    }
    // Takes the snapshots and starts the log; returns once both are done.
    void StartLogging();
    // Marks the end of the run under test in the log: the writes after it are the unmounts'.
    void MarkRunEnded();
    // Unmounts and waits for the program to end, which closes the log; throws on failure.
    void Stop() { daemon_.StopOrThrow(); }

private:
    void SendCommand(const std::string& command);

    WriteLogFiles files_;
    test::FuseDaemon daemon_;
};

}  // namespace kadoro::crash
