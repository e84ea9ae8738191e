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

std::vector<std::uint8_t> FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::size_t> Range(std::size_t first, std::size_t end) {
    std::vector<std::size_t> indices;
    for (std::size_t i = first; i < end; ++i)
        indices.push_back(i);
    return indices;
}

std::string WriteList(const std::vector<std::size_t>& chosen) {
    constexpr std::size_t kShown = 12;
    std::string text;
    for (std::size_t i = 0; i < chosen.size() && i < kShown; ++i)
        text += (i == 0 ? "" : ",") + std::to_string(chosen[i] + 1);
    if (chosen.size() > kShown) text += ",...";
    return text;
}

// The writes of one stretch: from first (inclusive) to end (exclusive), after `flushesBefore`
// fsyncs.
struct Stretch {
    std::size_t first;
    std::size_t end;
    std::size_t flushesBefore;

    std::size_t size() const { return end - first; }
    std::string Name() const {
        return "writes " + std::to_string(first + 1) + "-" + std::to_string(end) +
               (flushesBefore == 0 ? " (before the first flush)"
                                   : " (after flush " + std::to_string(flushesBefore) + ")");
    }
};

class StatePlanner {
public:
    StatePlanner(const WriteLog& log, const CrashStatePlan& plan) : log_(log), plan_(plan) {}

    std::vector<CrashState> Plan() {
        Add("log start: nothing persisted", {});
        std::size_t stretchStart = 0;
        for (std::size_t k = 0; k < log_.fsyncs.size(); ++k) {
            const std::size_t end = log_.fsyncs[k];
            if (end == stretchStart) continue;  // a flush with no write since the last one
            AddStretch({stretchStart, end, k});
            Add("after flush " + std::to_string(k + 1), Range(0, end));
            stretchStart = end;
        }
        if (stretchStart < log_.writes.size()) {
            AddStretch({stretchStart, log_.writes.size(), log_.fsyncs.size()});
            Add("every write of the log (none after the last flush)", Range(0, log_.writes.size()));
        }
        return std::move(states_);
    }

private:
    void Add(std::string label, std::vector<std::size_t> writes) {
        if (!seen_.insert(writes).second) return;
        states_.push_back({std::move(label), std::move(writes)});
    }

    void AddStretch(const Stretch& stretch) {
        if (stretch.size() < 2) return;  // the states before and after it are the only ones
        if (stretch.size() <= plan_.everySubsetUpTo) {
            AddEverySubset(stretch);
            return;
        }
        std::mt19937_64 random(plan_.seed * 1000003u + stretch.first);
        for (unsigned draw = 0; draw < plan_.prefixesPerStretch; ++draw) {
            const std::size_t prefix =
                1 + static_cast<std::size_t>(random() % (stretch.size() - 1));
            Add(stretch.Name() + ": first " + std::to_string(prefix) + " of " +
                    std::to_string(stretch.size()),
                Range(0, stretch.first + prefix));
        }
        for (unsigned draw = 1; draw <= plan_.randomSubsetsPerStretch; ++draw)
            AddSubset(stretch, "random subset " + std::to_string(draw),
                      RandomSubset(stretch, random));
    }

    void AddEverySubset(const Stretch& stretch) {
        const std::uint64_t all = (std::uint64_t{1} << stretch.size()) - 1;
        for (std::uint64_t mask = 1; mask < all; ++mask) {
            std::vector<std::size_t> chosen;
            for (std::size_t i = 0; i < stretch.size(); ++i) {
                if (mask & (std::uint64_t{1} << i)) chosen.push_back(stretch.first + i);
            }
            AddSubset(stretch, "subset", chosen);
        }
    }

    void AddSubset(const Stretch& stretch, const std::string& name,
                   const std::vector<std::size_t>& chosen) {
        std::vector<std::size_t> writes = Range(0, stretch.first);
        writes.insert(writes.end(), chosen.begin(), chosen.end());
        Add(stretch.Name() + ": " + name + ", " + std::to_string(chosen.size()) + " of " +
                std::to_string(stretch.size()) + " (writes " + WriteList(chosen) + ")",
            std::move(writes));
    }

    // Each write of the stretch kept or lost as a coin falls, never all and never none.
    static std::vector<std::size_t> RandomSubset(const Stretch& stretch, std::mt19937_64& random) {
        for (;;) {
            std::vector<std::size_t> chosen;
            for (std::size_t i = stretch.first; i < stretch.end; ++i) {
                if (random() & 1u) chosen.push_back(i);
            }
            if (!chosen.empty() && chosen.size() < stretch.size()) return chosen;
        }
    }

    const WriteLog& log_;
    const CrashStatePlan& plan_;
    std::vector<CrashState> states_;
    std::set<std::vector<std::size_t>> seen_;
};

}  // namespace

WriteLog ReadWriteLog(const std::string& path) {
    const std::vector<std::uint8_t> bytes = FileBytes(path);
    if (bytes.size() < sizeof kWriteLogMagic ||
        std::memcmp(bytes.data(), kWriteLogMagic, sizeof kWriteLogMagic) != 0)
        throw std::runtime_error(path + " is not a write log");
    WriteLog log;
    std::size_t position = sizeof kWriteLogMagic;
    while (position < bytes.size()) {
        LogRecordHeader header{};
        if (bytes.size() - position < sizeof header)
            throw std::runtime_error(path + ": truncated record");
        std::memcpy(&header, bytes.data() + position, sizeof header);
        position += sizeof header;
        switch (header.kind) {
            case LogRecordKind::Write:
                if (bytes.size() - position < header.length)
                    throw std::runtime_error(path + ": truncated write");
                log.writes.push_back({header.offset, log.data.size(), header.length});
                log.data.insert(
                    log.data.end(), bytes.begin() + static_cast<std::ptrdiff_t>(position),
                    bytes.begin() + static_cast<std::ptrdiff_t>(position + header.length));
                position += header.length;
                break;
            case LogRecordKind::Fsync:
                log.fsyncs.push_back(log.writes.size());
                break;
            case LogRecordKind::Flush:
                ++log.flushes;
                break;
            default:
                throw std::runtime_error(path + ": unknown record kind");
        }
    }
    return log;
}

WriteLog SplitIntoBlocks(const WriteLog& log, std::size_t blockBytes) {
    WriteLog split;
    split.data = log.data;
    split.flushes = log.flushes;
    std::size_t nextFsync = 0;
    for (std::size_t i = 0; i < log.writes.size(); ++i) {
        for (; nextFsync < log.fsyncs.size() && log.fsyncs[nextFsync] == i; ++nextFsync)
            split.fsyncs.push_back(split.writes.size());
        const LoggedWrite& write = log.writes[i];
        std::size_t done = 0;
        while (done < write.length) {
            const std::uint64_t offset = write.offset + done;
            const std::size_t toBoundary =
                blockBytes - static_cast<std::size_t>(offset % blockBytes);
            const std::size_t length = std::min(toBoundary, write.length - done);
            split.writes.push_back({offset, write.dataStart + done, length});
            done += length;
        }
    }
    for (; nextFsync < log.fsyncs.size(); ++nextFsync)
        split.fsyncs.push_back(split.writes.size());
    return split;
}

std::vector<CrashState> PlanCrashStates(const WriteLog& log, const CrashStatePlan& plan) {
    return StatePlanner(log, plan).Plan();
}

void BuildCrashImage(const std::string& snapshot, const WriteLog& log, const CrashState& state,
                     const std::string& image) {
    CopySparseFile(snapshot, image);
    const int fd = ::open(image.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) throw std::runtime_error("cannot open " + image + ": " + std::strerror(errno));
    for (const std::size_t index : state.writes) {
        const LoggedWrite& write = log.writes.at(index);
        const auto* data = log.data.data() + write.dataStart;
        std::size_t done = 0;
        while (done < write.length) {
            const ssize_t put = ::pwrite(fd, data + done, write.length - done,
                                         static_cast<off_t>(write.offset + done));
            if (put < 0 && errno == EINTR) continue;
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
