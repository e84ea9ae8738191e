// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the write log, choosing crash states, and building their images.
#include "crash/crash_states.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <stdexcept>

#include "crash/sparse_copy.h"
#include "crash/write_log_format.h"

namespace kadoro::crash {
namespace {

// Reads the whole file into memory; throws when it cannot be opened.
std::vector<std::uint8_t> FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The indices first through end - 1 in ascending order; empty when first >= end.
std::vector<std::size_t> Range(std::size_t first, std::size_t end) {
    std::vector<std::size_t> indices;
    for (std::size_t i = first; i < end; ++i)
        indices.push_back(i);
    return indices;
}

// Lists at most twelve indices, 1-based for display: {0, 4, 9} gives "1,5,10", and thirteen
// indices show the first twelve followed by ",...".
std::string WriteList(const std::vector<std::size_t>& chosen) {
    constexpr std::size_t kShown = 12;
    std::string text;
    for (std::size_t i = 0; i < chosen.size() && i < kShown; ++i)
        text += (i == 0 ? "" : ",") + std::to_string(chosen[i] + 1);
    if (chosen.size() > kShown) text += ",...";
    return text;
}

// The writes of one image between two of its fsyncs (or the log's end), after its flush
// number `lastFlush` of the log (0: before its first).
struct Stretch {
    unsigned image;
    std::vector<std::size_t> members;  // indices into WriteLog::writes, ascending
    // 1-based position in WriteLog::fsyncs of the flush the stretch follows, so flush k of the log
    // is reported as k + 1.
    std::size_t lastFlush;
    // When true, Name omits the image number, because a single-image log has nothing to tell
    // apart.
    bool oneImage;

    std::size_t size() const { return members.size(); }
    // Needs a non-empty stretch; image 1 with members {3, 7} after flush 2 of a two-image log
    // reads "image 1 writes 4-8 (after flush 2)".
    std::string Name() const {
        return (oneImage ? "" : "image " + std::to_string(image) + " ") + "writes " +
               std::to_string(members.front() + 1) + "-" + std::to_string(members.back() + 1) +
               (lastFlush == 0 ? " (before the first flush)"
                               : " (after flush " + std::to_string(lastFlush) + ")");
    }
};

// Single use: Plan moves states_ out, so each planner yields its states once.
class StatePlanner {
public:
    StatePlanner(const WriteLog& log, const CrashStatePlan& plan)
        : log_(log), plan_(plan), images_(log.images()) {}

    // States are added in log order: nothing, then for each fsync the partial states of its
    // stretch followed by the flushed state, then the tail after each image's last fsync, then
    // every write; Add keeps the first label of any repeated write set.
    std::vector<CrashState> Plan() {
        Add("log start: nothing persisted", {});
        // For each image, the writes logged before its last fsync so far persisted.
        std::vector<std::size_t> durable(images_, 0);
        std::vector<std::size_t> lastFlush(images_, 0);
        for (std::size_t k = 0; k < log_.fsyncs.size(); ++k) {
            const LoggedFsync& fsync = log_.fsyncs[k];
            const unsigned image = fsync.image;
            std::vector<std::size_t> members = WritesOf(image, durable[image], fsync.writesBefore);
            // Captured before the update, so the stretch is named after the flush that precedes
            // it, not the one that ends it.
            const std::size_t flushBefore = lastFlush[image];
            lastFlush[image] = k + 1;
            // Two fsyncs of one image with no write of that image between them would otherwise
            // produce an empty stretch.
            if (members.empty()) {  // a flush with no write since the last: the same state
                durable[image] = fsync.writesBefore;
                continue;
            }
            // durable still holds this image before the stretch, the others as they are now.
            AddStretch({image, std::move(members), flushBefore, images_ == 1}, durable);
            durable[image] = fsync.writesBefore;
            // Each image keeps its writes up to its own latest fsync; the other images' unflushed
            // writes are not included.
            Add(FlushLabel(k, image), Durable(durable));
        }
        // The tail stretches: writes after each image's last fsync, which no flush covered.
        for (unsigned image = 0; image < images_; ++image) {
            std::vector<std::size_t> members = WritesOf(image, durable[image], log_.writes.size());
            if (!members.empty())
                AddStretch({image, std::move(members), lastFlush[image], images_ == 1}, durable);
        }
        // The last state also holds the unflushed writes, which is what a run that was never cut
        // off leaves behind.
        Add(images_ == 1 ? "every write of the log (none after the last flush)"
                         : "every write of the log (none after each image's last flush)",
            Range(0, log_.writes.size()));
        return std::move(states_);
    }

private:
    std::string FlushLabel(std::size_t k, unsigned image) const {
        return "after flush " + std::to_string(k + 1) +
               (images_ == 1 ? "" : " (image " + std::to_string(image) + ")");
    }

    // The writes of image from index first (inclusive) to end (exclusive).
    std::vector<std::size_t> WritesOf(unsigned image, std::size_t first, std::size_t end) const {
        std::vector<std::size_t> indices;
        for (std::size_t i = first; i < end; ++i) {
            if (log_.writes[i].image == image) indices.push_back(i);
        }
        return indices;
    }

    // Every write of each image logged before that image's entry in `before`.
    std::vector<std::size_t> Durable(const std::vector<std::size_t>& before) const {
        std::vector<std::size_t> indices;
        for (std::size_t i = 0; i < log_.writes.size(); ++i) {
            if (i < before[log_.writes[i].image]) indices.push_back(i);
        }
        return indices;
    }

    void Add(std::string label, std::vector<std::size_t> writes) {
        // Sorted so that two states with the same writes in a different order compare equal in
        // seen_.
        std::sort(writes.begin(), writes.end());
        // A write set already planned is dropped, keeping the label of its first occurrence.
        if (!seen_.insert(writes).second) return;
        states_.push_back({std::move(label), std::move(writes)});
    }

    // base: what every image kept whatever became of the stretch.
    void AddStretch(const Stretch& stretch, const std::vector<std::size_t>& base) {
        // With zero or one write, any subset equals either the state before the stretch or the
        // flushed state after it.
        if (stretch.size() < 2) return;  // the states before and after it are the only ones
        const std::vector<std::size_t> kept = Durable(base);
        // An exhaustive search yields 2^n - 2 states (14 for n = 4), so it is used only up to the
        // plan's limit.
        if (stretch.size() <= plan_.everySubsetUpTo) {
            AddEverySubset(stretch, kept);
            return;
        }
        // The seed mixes the plan's seed with the stretch's first write index, so each stretch
        // draws differently and the same plan always repeats the same states.
        std::mt19937_64 random(plan_.seed * 1000003u + stretch.members.front());
        for (unsigned draw = 0; draw < plan_.prefixesPerStretch; ++draw) {
            // A prefix length from 1 to size - 1, never empty and never whole: a stretch of 5
            // gives 1 to 4.
            const std::size_t prefix =
                1 + static_cast<std::size_t>(random() % (stretch.size() - 1));
            std::vector<std::size_t> writes = kept;
            writes.insert(writes.end(), stretch.members.begin(),
                          stretch.members.begin() + static_cast<std::ptrdiff_t>(prefix));
            const std::string name = stretch.Name() + ": first " + std::to_string(prefix) + " of " +
                                     std::to_string(stretch.size());
            Add(name, writes);
            // With several images, the cut is also tried with the other images holding everything
            // they received up to that point.
            if (images_ > 1) AddWithOthersReceived(stretch, name, writes, prefix);
        }
        for (unsigned draw = 1; draw <= plan_.randomSubsetsPerStretch; ++draw)
            AddSubset(stretch, kept, "random subset " + std::to_string(draw),
                      RandomSubset(stretch, random));
    }

    // The prefix state once more, the other images holding every write they received before the
    // last write of the prefix.
    void AddWithOthersReceived(const Stretch& stretch, const std::string& name,
                               std::vector<std::size_t> writes, std::size_t prefix) {
        // until is the log index of the prefix's last write; every write of another image logged
        // before it is added, flushed or not.
        const std::size_t until = stretch.members[prefix - 1];
        for (std::size_t i = 0; i < until; ++i) {
            if (log_.writes[i].image != stretch.image) writes.push_back(i);
        }
        std::sort(writes.begin(), writes.end());
        // Duplicates are removed because kept already holds the other images' flushed writes.
        writes.erase(std::unique(writes.begin(), writes.end()), writes.end());
        Add(name + ", the other images with all they received until then", std::move(writes));
    }

    void AddEverySubset(const Stretch& stretch, const std::vector<std::size_t>& kept) {
        // all sets one bit per member; masks 1 to all - 1 skip the empty and the full subset. For
        // n = 3, masks 1 to 6 give six subsets, and mask 5 picks members 0 and 2.
        const std::uint64_t all = (std::uint64_t{1} << stretch.size()) - 1;
        for (std::uint64_t mask = 1; mask < all; ++mask) {
            std::vector<std::size_t> chosen;
            for (std::size_t i = 0; i < stretch.size(); ++i) {
                if (mask & (std::uint64_t{1} << i)) chosen.push_back(stretch.members[i]);
            }
            AddSubset(stretch, kept, "subset", chosen);
        }
    }

    void AddSubset(const Stretch& stretch, const std::vector<std::size_t>& kept,
                   const std::string& name, const std::vector<std::size_t>& chosen) {
        std::vector<std::size_t> writes = kept;
        writes.insert(writes.end(), chosen.begin(), chosen.end());
        Add(stretch.Name() + ": " + name + ", " + std::to_string(chosen.size()) + " of " +
                std::to_string(stretch.size()) + " (writes " + WriteList(chosen) + ")",
            std::move(writes));
    }

    // Each write of the stretch kept or lost as a coin falls, never all and never none.
    static std::vector<std::size_t> RandomSubset(const Stretch& stretch, std::mt19937_64& random) {
        // Redraws until the subset is neither empty nor whole; for a stretch of 2, half of all
        // draws are rejected.
        for (;;) {
            std::vector<std::size_t> chosen;
            for (const std::size_t i : stretch.members) {
                if (random() & 1u) chosen.push_back(i);
            }
            if (!chosen.empty() && chosen.size() < stretch.size()) return chosen;
        }
    }

    // These are references, so the planner must not outlive the log and plan it was built from.
    const WriteLog& log_;
    const CrashStatePlan& plan_;
    const unsigned images_;
    std::vector<CrashState> states_;
    // Every write set already added, used to drop repeated states.
    std::set<std::vector<std::size_t>> seen_;
};

}  // namespace

// Never less than 1, even for an empty log; otherwise the highest image index seen in writes or
// fsyncs plus one.
std::size_t WriteLog::images() const {
    std::size_t count = 1;
    for (const LoggedWrite& write : writes)
        count = std::max<std::size_t>(count, write.image + 1);
    for (const LoggedFsync& fsync : fsyncs)
        count = std::max<std::size_t>(count, fsync.image + 1);
    return count;
}

WriteLog ReadWriteLog(const std::string& path) {
    const std::vector<std::uint8_t> bytes = FileBytes(path);
    // The file must start with the magic bytes; the records follow directly after them.
    if (bytes.size() < sizeof kWriteLogMagic ||
        std::memcmp(bytes.data(), kWriteLogMagic, sizeof kWriteLogMagic) != 0)
        throw std::runtime_error(path + " is not a write log");
    WriteLog log;
    std::size_t position = sizeof kWriteLogMagic;
    while (position < bytes.size()) {
        LogRecordHeader header{};
        // A header cut short at the end of the file throws instead of being read past the buffer.
        if (bytes.size() - position < sizeof header)
            throw std::runtime_error(path + ": truncated record");
        // Copied out rather than cast in place, since a record can sit at any byte offset.
        std::memcpy(&header, bytes.data() + position, sizeof header);
        position += sizeof header;
        switch (header.kind) {
            case LogRecordKind::Write:
                if (bytes.size() - position < header.length)
                    throw std::runtime_error(path + ": truncated write");
                // The payloads are concatenated in log.data; each write keeps its start offset
                // there.
                log.writes.push_back({header.offset, log.data.size(), header.length, header.image});
                log.data.insert(
                    log.data.end(), bytes.begin() + static_cast<std::ptrdiff_t>(position),
                    bytes.begin() + static_cast<std::ptrdiff_t>(position + header.length));
                position += header.length;
                break;
            case LogRecordKind::Fsync:
                // An fsync is placed by the number of writes logged before it, which is how the
                // planner and BuildCrashImage index it.
                log.fsyncs.push_back({log.writes.size(), header.image});
                break;
            case LogRecordKind::Flush:
                ++log.flushes;
                break;
            case LogRecordKind::RunEnded:
                // The write count at the run's end, so later writes belong to the unmounts.
                log.runEndedAt = log.writes.size();
                break;
            default:
                throw std::runtime_error(path + ": unknown record kind");
        }
    }
    return log;
}

// Cuts each write at block boundaries: offset 4000 with length 200 and 4096-byte blocks gives 96
// bytes at 4000 and 104 at 4096, both pointing into the same data.
WriteLog SplitIntoBlocks(const WriteLog& log, std::size_t blockBytes) {
    WriteLog split;
    split.data = log.data;
    split.flushes = log.flushes;
    std::size_t nextFsync = 0;
    for (std::size_t i = 0; i < log.writes.size(); ++i) {
        // An fsync logged before original write i now points at the first piece of that write,
        // keeping it ahead of all of the write's blocks.
        for (; nextFsync < log.fsyncs.size() && log.fsyncs[nextFsync].writesBefore == i;
             ++nextFsync)
            split.fsyncs.push_back({split.writes.size(), log.fsyncs[nextFsync].image});
        if (log.runEndedAt == i) split.runEndedAt = split.writes.size();
        const LoggedWrite& write = log.writes[i];
        std::size_t done = 0;
        while (done < write.length) {
            const std::uint64_t offset = write.offset + done;
            const std::size_t toBoundary =
                blockBytes - static_cast<std::size_t>(offset % blockBytes);
            const std::size_t length = std::min(toBoundary, write.length - done);
            split.writes.push_back({offset, write.dataStart + done, length, write.image});
            done += length;
        }
    }
    // Fsyncs after the last write, and a run end there, are mapped to the end of the split log.
    for (; nextFsync < log.fsyncs.size(); ++nextFsync)
        split.fsyncs.push_back({split.writes.size(), log.fsyncs[nextFsync].image});
    if (log.runEndedAt == log.writes.size()) split.runEndedAt = split.writes.size();
    return split;
}

std::vector<CrashState> PlanCrashStates(const WriteLog& log, const CrashStatePlan& plan) {
    return StatePlanner(log, plan).Plan();
}

// Starts from the image's snapshot and applies only this image's writes of the state, in the
// state's ascending order, so a later write to the same bytes overwrites an earlier one.
void BuildCrashImage(const std::string& snapshot, const WriteLog& log, const CrashState& state,
                     const std::string& image, unsigned logImage) {
    CopySparseFile(snapshot, image);
    const int fd = ::open(image.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) throw std::runtime_error("cannot open " + image + ": " + std::strerror(errno));
    for (const std::size_t index : state.writes) {
        const LoggedWrite& write = log.writes.at(index);
        // A state's write set covers every image; each image file gets only its own writes.
        if (write.image != logImage) continue;
        const auto* data = log.data.data() + write.dataStart;
        std::size_t done = 0;
        while (done < write.length) {
            const ssize_t put = ::pwrite(fd, data + done, write.length - done,
                                         static_cast<off_t>(write.offset + done));
            // An interrupted pwrite is retried; a short write continues from where it stopped.
            if (put < 0 && errno == EINTR) continue;
            // A zero-byte write is treated as a failure, since retrying it would never advance.
            if (put <= 0) {
                ::close(fd);
                throw std::runtime_error("cannot write " + image);
            }
            done += static_cast<std::size_t>(put);
        }
    }
    ::close(fd);
}

}  // namespace kadoro::crash
