// The running kadoro_write_log_fs: starts it on a backing file, tells it to start logging, and
// unmounts and ends it again (also when a test fails half way).
#pragma once

#include <string>

#include "support/run_command.h"

namespace kadoro::crash {

struct WriteLogFiles {
    std::string backing;     // the image's bytes
    std::string snapshot;    // the image as it was when logging started
    std::string log;         // the write log
    std::string mountPoint;  // where /image and /control appear
    std::string output;      // what the program printed
};

class WriteLogMount {
public:
    // Starts the program and waits until its image can be opened.
    WriteLogMount(const std::string& program, const WriteLogFiles& files);
    ~WriteLogMount();
    WriteLogMount(const WriteLogMount&) = delete;
    WriteLogMount& operator=(const WriteLogMount&) = delete;

    std::string imagePath() const { return files_.mountPoint + "/image"; }
    // Takes the snapshot and starts the log; returns once both are done.
    void StartLogging();
    // Unmounts and waits for the program to end, which closes the log; throws on failure.
    void Stop();

private:
    WriteLogFiles files_;
    test::ChildProcess process_;
    bool mounted_ = false;
};

}  // namespace kadoro::crash
