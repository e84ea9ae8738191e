// SPDX-License-Identifier: GPL-3.0-or-later
// The JPEG exports of the .J6I files a run will come to, built on a thread of their own, so that
// the run itself only has to write each one.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/file_identity.h"

namespace kadoro {

struct PreparedExport {
    enum class Status {
        Built,       // bytes hold the export, checked to give the original back
        CannotOpen,  // the file cannot be opened
        ReadError,   // it cannot be read whole, or changed while it was read
        NoPicture,   // no JPEG picture inside (or too large to be a camera's)
        BuildFailed  // the Exif block or the export could not be made
    };
    Status status = Status::CannotOpen;
    std::vector<std::uint8_t> bytes;
    FileIdentity builtFrom;  // the file as it was read
};

// Reads the .J6I file, finds its picture, builds the export that keeps fileName and every other
// byte, and checks that the original rebuilds from it byte for byte.
PreparedExport PrepareExport(const std::string& path, const std::string& fileName);

class ExportPreparer {
public:
    ExportPreparer();
    ~ExportPreparer();  // stops the thread; exports not taken are dropped
    ExportPreparer(const ExportPreparer&) = delete;
    ExportPreparer& operator=(const ExportPreparer&) = delete;

    // Queues a file the run will come to, in the run's order.
    void Add(const std::string& path, const std::string& fileName);

    // The export of a queued file, waiting while it is being built; files queued before it are
    // dropped, as the run has passed them. Nothing when it was not queued.
    std::optional<PreparedExport> Take(const std::string& path, const std::string& fileName);

private:
    enum class JobState { Queued, Building, Built };
    struct Job {
        std::uint64_t id = 0;
        std::string path;
        std::string fileName;
        JobState state = JobState::Queued;
        PreparedExport result;
    };
    void Work();
    Job* Find(std::uint64_t id);

    // Under the lock: the first queued job when the thread may build it now.
    Job* NextToBuild();

    // At most this many exports wait built, each the size of a photograph. Once that many wait,
    // the thread rests until half of them are taken and then builds several in one go, rather
    // than waking for every export taken.
    static constexpr std::size_t kMaxBuiltAhead = 4;
    static constexpr std::size_t kResumeAtBuilt = kMaxBuiltAhead / 2;

    std::mutex mutex_;
    std::condition_variable workToDo_;  // the thread waits on it
    std::condition_variable jobBuilt_;  // Take waits on it
    bool takerWaiting_ = false;
    std::size_t built_ = 0;  // jobs built and not taken
    std::deque<Job> jobs_;   // in the run's order
    std::uint64_t nextId_ = 0;
    bool stopping_ = false;
    std::thread worker_;
};

}  // namespace kadoro
