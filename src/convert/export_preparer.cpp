// SPDX-License-Identifier: GPL-3.0-or-later
// Building JPEG exports ahead of the run.
#include "convert/export_preparer.h"

#include <algorithm>
#include <span>

#include "platform/file_reading.h"
#include "readers/exif_facts.h"
#include "readers/j6i_export_format.h"
#include "readers/j6i_header.h"
#include "readers/j6i_picture.h"

namespace kadoro {
namespace {

// No camera wrote .J6I files anywhere near this large.
constexpr std::size_t kMaxJ6iBytes = std::size_t{64} << 20;

// The header's shooting time, by the same year rule as the names; nothing when it is no calendar
// date (invalid BCD digits), so that no impossible Exif date is written.
std::optional<std::tm> ShotTimeOf(std::span<const std::uint8_t> file) {
    J6iHeader header;
    if (file.size() < kJ6iHeaderSize ||
        ParseJ6iHeader(file.first(kJ6iHeaderSize), header) != J6iReadResult::Ok) {
        return std::nullopt;
    }
    char text[96];
    std::snprintf(text, sizeof text, "%04d:%02d:%02d %02d:%02d:%02d",
                  J6iFullYear(BcdToInt(header.shotYear())), BcdToInt(header.shotMonth()),
                  BcdToInt(header.shotDay()), BcdToInt(header.shotHour()),
                  BcdToInt(header.shotMinute()), BcdToInt(header.shotSecond()));
    return ParseExifDateTime(text);
}

}  // namespace

PreparedExport PrepareExport(const std::string& path, const std::string& fileName) {
    PreparedExport prepared;
    // The cap turns an oversized file into TooLarge before it is read whole, and that is reported
    // as NoPicture below.
    WholeFile source = ReadWholeFile(path, kMaxJ6iBytes);
    switch (source.status) {
        case WholeFile::Status::Read:
            break;
        case WholeFile::Status::CannotOpen:
            prepared.status = PreparedExport::Status::CannotOpen;
            return prepared;
        case WholeFile::Status::ReadFailed:
        case WholeFile::Status::Changed:
            prepared.status = PreparedExport::Status::ReadError;
            return prepared;
        case WholeFile::Status::TooLarge:
            prepared.status = PreparedExport::Status::NoPicture;
            return prepared;
    }
    const auto picture = FindJ6iPicture(source.bytes);
    if (!picture) {
        prepared.status = PreparedExport::Status::NoPicture;
        return prepared;
    }
    auto exported = BuildJ6iExport(source.bytes, *picture, fileName, ShotTimeOf(source.bytes));
    // What is written must give the original back: checked here on the built bytes, and when it
    // is written on the staged file, which must read back as exactly these bytes.
    if (!exported || !ExportGivesBack(*exported, source.bytes, fileName)) {
        prepared.status = PreparedExport::Status::BuildFailed;
        return prepared;
    }
    prepared.status = PreparedExport::Status::Built;
    prepared.bytes = std::move(*exported);
    // The identity of the source as it was read travels with the bytes, so that staging can tell
    // whether the source has changed since the export was built.
    prepared.builtFrom = source.identity;
    return prepared;
}

// worker_ is the last member, so every other member is initialised before the thread starts
// running Work.
ExportPreparer::ExportPreparer() : worker_([this] { Work(); }) {}

// stopping_ is set under the lock so that Work's wait predicate sees it. join also waits for a
// build in progress, whose result is then dropped.
ExportPreparer::~ExportPreparer() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    workToDo_.notify_one();
    worker_.join();
}

void ExportPreparer::Add(const std::string& path, const std::string& fileName) {
    bool wake = false;
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back({nextId_++, path, fileName, JobState::Queued, {}});
        // The thread is woken only at or below the resume mark. With 3 exports built and waiting,
        // a new job stays queued until a Take brings the count down to 2.
        wake = built_ <= kResumeAtBuilt;
    }
    if (wake) workToDo_.notify_one();
}

// Returns nullptr once Take has erased the job, which is how Work learns that a finished build is
// no longer wanted.
ExportPreparer::Job* ExportPreparer::Find(std::uint64_t id) {
    const auto found =
        std::find_if(jobs_.begin(), jobs_.end(), [id](const Job& job) { return job.id == id; });
    return found == jobs_.end() ? nullptr : &*found;
}

ExportPreparer::Job* ExportPreparer::NextToBuild() {
    if (built_ >= kMaxBuiltAhead) return nullptr;
    const auto queued = std::find_if(jobs_.begin(), jobs_.end(),
                                     [](const Job& job) { return job.state == JobState::Queued; });
    return queued == jobs_.end() ? nullptr : &*queued;
}

std::optional<PreparedExport> ExportPreparer::Take(const std::string& path,
                                                   const std::string& fileName) {
    std::unique_lock lock(mutex_);
    const auto queued = std::find_if(jobs_.begin(), jobs_.end(), [&](const Job& job) {
        return job.path == path && job.fileName == fileName;
    });
    if (queued == jobs_.end()) return std::nullopt;
    const std::uint64_t id = queued->id;
    // The run has passed every file before this one; one being built is dropped when done.
    for (auto passed = jobs_.begin(); passed != queued; ++passed) {
        if (passed->state == JobState::Built) --built_;
    }
    jobs_.erase(jobs_.begin(), queued);
    // After the erase, the wanted job is at the front. Jobs are built in queue order, so if it is
    // still Queued, every built job lay before it and has just been subtracted, leaving built_
    // below the cap for the woken thread.
    if (jobs_.front().state != JobState::Built) {
        workToDo_.notify_one();
        takerWaiting_ = true;
        // takerWaiting_ lets Work skip notifying jobBuilt_ when no Take is waiting.
        jobBuilt_.wait(lock, [&] { return Find(id)->state == JobState::Built; });
        takerWaiting_ = false;
    }
    PreparedExport prepared = std::move(jobs_.front().result);
    jobs_.pop_front();
    // The taken export no longer counts as built and waiting.
    --built_;
    const bool wake = built_ <= kResumeAtBuilt;
    lock.unlock();
    if (wake) workToDo_.notify_one();
    return prepared;
}

void ExportPreparer::Work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        Job* next = nullptr;
        // next is chosen inside the predicate, under the lock, so it is still valid when the wait
        // returns.
        workToDo_.wait(lock, [&] {
            next = stopping_ ? nullptr : NextToBuild();
            return stopping_ || next != nullptr;
        });
        if (stopping_) return;
        next->state = JobState::Building;
        const std::uint64_t id = next->id;
        // The path and name are copied before unlocking, because Take may erase this job from the
        // deque while it is being built, which would invalidate next.
        const std::string path = next->path;
        const std::string fileName = next->fileName;
        lock.unlock();
        // The build runs without the lock, so Add and Take are not held up by file reading and
        // checking.
        PreparedExport prepared = PrepareExport(path, fileName);
        lock.lock();
        // The id is looked up again because the job may have been erased, or moved within the
        // deque, while unlocked.
        if (Job* job = Find(id)) {
            job->result = std::move(prepared);
            job->state = JobState::Built;
            ++built_;
            if (takerWaiting_) jobBuilt_.notify_one();
        }
    }
}

}  // namespace kadoro
