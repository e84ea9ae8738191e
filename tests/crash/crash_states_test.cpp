// The crash-state planner and the image builder on small hand-made logs: no root needed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>

#include "crash/crash_states.h"
#include "crash/write_log_format.h"
#include "support/fixture_files.h"
#include "support/temp_folder.h"

namespace kadoro::crash {
namespace {

// A log in memory: writes of `length` bytes of the value `fill`, and fsyncs.
class LogBuilder {
public:
    LogBuilder& Write(std::uint64_t offset, std::size_t length, std::uint8_t fill) {
        log_.writes.push_back({offset, log_.data.size(), length});
        log_.data.insert(log_.data.end(), length, fill);
        return *this;
    }
    LogBuilder& Fsync() {
        log_.fsyncs.push_back(log_.writes.size());
        return *this;
    }
    const WriteLog& log() const { return log_; }

private:
    WriteLog log_;
};

std::vector<std::size_t> Indices(std::size_t end) {
    std::vector<std::size_t> indices(end);
    for (std::size_t i = 0; i < end; ++i)
        indices[i] = i;
    return indices;
}

std::vector<std::vector<std::size_t>> WritesOf(const std::vector<CrashState>& states) {
    std::vector<std::vector<std::size_t>> writes;
    for (const CrashState& state : states)
        writes.push_back(state.writes);
    return writes;
}

const CrashState* StateLabelled(const std::vector<CrashState>& states, const std::string& label) {
    for (const CrashState& state : states) {
        if (state.label == label) return &state;
    }
    return nullptr;
}

TEST(CrashStatePlan, AfterEachFlushEveryEarlierWriteHasPersisted) {
    LogBuilder builder;
    builder.Write(0, 512, 1).Write(4096, 512, 2).Fsync().Fsync();  // a second flush adds nothing
    builder.Write(8192, 512, 3).Write(0, 512, 4).Write(4096, 512, 5).Fsync();
    const std::vector<CrashState> states = PlanCrashStates(builder.log(), {});

    const struct {
        const char* label;
        std::size_t writes;
    } expected[] = {
        {"log start: nothing persisted", 0}, {"after flush 1", 2}, {"after flush 3", 5}};
    for (const auto& state : expected) {
        const CrashState* found = StateLabelled(states, state.label);
        ASSERT_NE(found, nullptr) << state.label;
        EXPECT_EQ(found->writes, Indices(state.writes)) << state.label;
    }
    EXPECT_EQ(StateLabelled(states, "after flush 2"), nullptr)
        << "a repeated flush repeats a state";
}

TEST(CrashStatePlan, AShortStretchGetsEverySubsetAndNoStateTwice) {
    LogBuilder builder;
    builder.Write(0, 512, 1)
        .Fsync()
        .Write(4096, 512, 2)
        .Write(8192, 512, 3)
        .Write(0, 512, 4)
        .Fsync();
    const std::vector<CrashState> states = PlanCrashStates(builder.log(), {});

    std::vector<std::vector<std::size_t>> seen;
    for (const CrashState& state : states) {
        EXPECT_EQ(std::count(seen.begin(), seen.end(), state.writes), 0) << state.label;
        seen.push_back(state.writes);
    }
    // Write 0 before the first flush, then each of the 6 proper subsets of writes 1 to 3.
    for (const std::vector<std::size_t>& subset : std::vector<std::vector<std::size_t>>{
             {0, 1}, {0, 2}, {0, 3}, {0, 1, 2}, {0, 1, 3}, {0, 2, 3}})
        EXPECT_EQ(std::count(seen.begin(), seen.end(), subset), 1);
    EXPECT_EQ(states.size(), 9u);  // log start, after flush 1 and 2, and the six subsets
}

// Every state is: all writes before some flush, plus some writes of the stretch up to the next.
TEST(CrashStatePlan, LongStretchesKeepEarlierStretchesWholeAndRepeatForOneSeed) {
    LogBuilder builder;
    for (int i = 0; i < 40; ++i)
        builder.Write(static_cast<std::uint64_t>(i) * 4096, 4096, static_cast<std::uint8_t>(i));
    builder.Fsync();
    for (int i = 0; i < 30; ++i)
        builder.Write(static_cast<std::uint64_t>(i) * 4096, 4096,
                      static_cast<std::uint8_t>(i + 50));
    builder.Fsync();
    const WriteLog& log = builder.log();
    const std::vector<CrashState> states = PlanCrashStates(log, {});

    EXPECT_GE(states.size(), 20u);
    for (const CrashState& state : states) {
        const std::size_t stretchStart = state.writes.empty() || state.writes.back() < 40 ? 0 : 40;
        const std::size_t stretchEnd = stretchStart == 0 ? 40 : 70;
        for (std::size_t i = 0; i < stretchStart; ++i)
            ASSERT_TRUE(std::binary_search(state.writes.begin(), state.writes.end(), i))
                << state.label;
        for (const std::size_t index : state.writes)
            EXPECT_LT(index, stretchEnd) << state.label;
        EXPECT_TRUE(std::is_sorted(state.writes.begin(), state.writes.end())) << state.label;
    }

    EXPECT_EQ(WritesOf(PlanCrashStates(log, {})), WritesOf(states));
    CrashStatePlan otherSeed;
    otherSeed.seed = 2;
    EXPECT_NE(WritesOf(PlanCrashStates(log, otherSeed)), WritesOf(states));
}

TEST(CrashStatePlan, SplitIntoBlocksCutsAtEveryBoundaryAndKeepsTheFlushes) {
    LogBuilder builder;
    builder.Write(1000, 9000, 7).Fsync().Write(8192, 4096, 8).Fsync();
    const WriteLog split = SplitIntoBlocks(builder.log(), 4096);

    const struct {
        std::uint64_t offset;
        std::size_t length;
    } expected[] = {{1000, 3096}, {4096, 4096}, {8192, 1808}, {8192, 4096}};
    ASSERT_EQ(split.writes.size(), std::size(expected));
    for (std::size_t i = 0; i < split.writes.size(); ++i) {
        EXPECT_EQ(split.writes[i].offset, expected[i].offset) << i;
        EXPECT_EQ(split.writes[i].length, expected[i].length) << i;
    }
    EXPECT_EQ(split.writes[3].dataStart, 9000u);
    EXPECT_EQ(split.fsyncs, (std::vector<std::size_t>{3, 4}));
}

TEST(CrashStateImage, TheChosenWritesLandOnTheSnapshotInLogOrder) {
    test::TempFolder folder;
    const std::string snapshot = folder.Join("snapshot.img"), image = folder.Join("state.img");
    test::WriteFileBytes(snapshot, test::Bytes(16384, 0xEE));
    LogBuilder builder;
    builder.Write(4096, 8192, 1).Write(8192, 100, 2).Write(0, 10, 3);
    const WriteLog& log = builder.log();

    const struct {
        std::vector<std::size_t> writes;
        std::uint8_t at0, at4096, at8192, at8292;
    } cases[] = {
        {{}, 0xEE, 0xEE, 0xEE, 0xEE},
        {{0, 1}, 0xEE, 1, 2, 1},  // the later write wins where both reached the disk
        {{1, 2}, 3, 0xEE, 2, 0xEE},
    };
    for (const auto& expected : cases) {
        BuildCrashImage(snapshot, log, {"case", expected.writes}, image);
        const test::Bytes bytes = test::ReadFileBytes(image);
        ASSERT_EQ(bytes.size(), 16384u);
        EXPECT_EQ(bytes[0], expected.at0);
        EXPECT_EQ(bytes[4096], expected.at4096);
        EXPECT_EQ(bytes[8192], expected.at8192);
        EXPECT_EQ(bytes[8292], expected.at8292);
    }
}

TEST(CrashWriteLog, ReadsRecordsInOrderAndRefusesATruncatedLog) {
    test::TempFolder folder;
    const std::string path = folder.Join("write.log");
    std::string bytes(kWriteLogMagic, sizeof kWriteLogMagic);
    const auto append = [&bytes](LogRecordKind kind, std::uint64_t offset,
                                 const std::string& data) {
        const LogRecordHeader header{kind, 0, offset, data.size()};
        bytes.append(reinterpret_cast<const char*>(&header), sizeof header);
        bytes += data;
    };
    append(LogRecordKind::Write, 512, "abc");
    append(LogRecordKind::Fsync, 0, "");
    append(LogRecordKind::Flush, 0, "");
    append(LogRecordKind::Write, 0, "de");
    std::ofstream(path, std::ios::binary) << bytes;

    const WriteLog log = ReadWriteLog(path);
    ASSERT_EQ(log.writes.size(), 2u);
    EXPECT_EQ(log.writes[0].offset, 512u);
    EXPECT_EQ(std::string(log.data.begin() + static_cast<std::ptrdiff_t>(log.writes[1].dataStart),
                          log.data.end()),
              "de");
    EXPECT_EQ(log.fsyncs, (std::vector<std::size_t>{1}));
    EXPECT_EQ(log.flushes, 1u);

    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes.substr(0, bytes.size() - 1);
    EXPECT_THROW(ReadWriteLog(path), std::runtime_error);
}

}  // namespace
}  // namespace kadoro::crash
