// SPDX-License-Identifier: GPL-3.0-or-later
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

// A log in memory: writes of `length` bytes of the value `fill`, and fsyncs, to image 0 unless
// another is named.
class LogBuilder {
public:
    // Appends one write of `length` bytes of `fill` and returns the builder so calls chain, as the
    // tests do; writes get their indices in call order.
    LogBuilder& Write(std::uint64_t offset, std::size_t length, std::uint8_t fill,
                      unsigned image = 0) {
        // dataStart is the size of the data before the insert, so each write's bytes follow the
        // previous write's: two 512-byte writes get dataStart 0 and 512.
        log_.writes.push_back({offset, log_.data.size(), length, image});
        log_.data.insert(log_.data.end(), length, fill);
        return *this;
    }
    LogBuilder& Fsync(unsigned image = 0) {
        // An fsync records how many writes, of every image, were logged before it: Write, Write,
        // Fsync gives {2, 0}.
        log_.fsyncs.push_back({log_.writes.size(), image});
        return *this;
    }
    LogBuilder& RunEnded() {
        // Marks the run as ended after the writes logged so far, as SplitIntoBlocks later has to
        // recount.
        log_.runEndedAt = log_.writes.size();
        return *this;
    }
    const WriteLog& log() const { return log_; }

private:
    WriteLog log_;
};

// Returns 0 to end - 1, the writes of a state that keeps everything before a flush; Indices(0) is
// empty.
std::vector<std::size_t> Indices(std::size_t end) {
    std::vector<std::size_t> indices(end);
    for (std::size_t i = 0; i < end; ++i)
        indices[i] = i;
    return indices;
}

// Keeps only the writes of each state, in plan order, so two plans can be compared while ignoring
// their labels.
std::vector<std::vector<std::size_t>> WritesOf(const std::vector<CrashState>& states) {
    std::vector<std::vector<std::size_t>> writes;
    for (const CrashState& state : states)
        writes.push_back(state.writes);
    return writes;
}

// Returns the first state with that label, or nullptr; the pointer lives only as long as `states`.
const CrashState* StateLabelled(const std::vector<CrashState>& states, const std::string& label) {
    for (const CrashState& state : states) {
        if (state.label == label) return &state;
    }
    return nullptr;
}

TEST(CrashStatePlan, AfterEachFlushEveryEarlierWriteHasPersisted) {
    LogBuilder builder;
    // Both fsyncs record 2 writes before them, so the second gives the same state as the first.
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
    // The stretch of writes 1 to 3 has 2^3 = 8 subsets: the empty one is "after flush 1" and the
    // full one "after flush 2", which leaves 6 others.
    const std::vector<CrashState> states = PlanCrashStates(builder.log(), {});

    std::vector<std::vector<std::size_t>> seen;
    for (const CrashState& state : states) {
        // Counting before pushing makes any state planned twice fail at its second appearance.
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
    // Stretches of 40 and 30 writes, far above everySubsetUpTo, so the plan uses prefixes and
    // random subsets rather than every subset.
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
        // A state's stretch is read from its last write: none, or one below 40, means the first
        // stretch [0, 40); otherwise the second stretch [40, 70), which must keep all of 0 to 39.
        const std::size_t stretchStart = state.writes.empty() || state.writes.back() < 40 ? 0 : 40;
        const std::size_t stretchEnd = stretchStart == 0 ? 40 : 70;
        for (std::size_t i = 0; i < stretchStart; ++i)
            ASSERT_TRUE(std::binary_search(state.writes.begin(), state.writes.end(), i))
                << state.label;
        for (const std::size_t index : state.writes)
            EXPECT_LT(index, stretchEnd) << state.label;
        EXPECT_TRUE(std::is_sorted(state.writes.begin(), state.writes.end())) << state.label;
    }

    // The same default seed gives the same states, while seed 2 must change at least one random
    // choice.
    EXPECT_EQ(WritesOf(PlanCrashStates(log, {})), WritesOf(states));
    CrashStatePlan otherSeed;
    otherSeed.seed = 2;
    EXPECT_NE(WritesOf(PlanCrashStates(log, otherSeed)), WritesOf(states));
}

// Two images, one log: each keeps its writes up to its own last flush, whatever the other did.
TEST(CrashStatePlan, WithTwoImagesEachFlushKeepsOnlyWhatEachImageFlushed) {
    LogBuilder builder;
    // The image argument comes last: write 0 goes to image 1 and write 1 to image 0.
    builder.Write(0, 512, 1, 1).Write(0, 512, 2, 0);  // writes 0 (image 1) and 1 (image 0)
    builder.Fsync(0);                                 // image 0 flushes write 1 only
    builder.Write(4096, 512, 3, 1).Fsync(1);          // image 1 flushes writes 0 and 2
    builder.Write(8192, 512, 4, 0).Fsync(0);
    const std::vector<CrashState> states = PlanCrashStates(builder.log(), {});

    const struct {
        const char* label;
        std::vector<std::size_t> writes;
    } expected[] = {{"after flush 1 (image 0)", {1}},
                    {"after flush 2 (image 1)", {0, 1, 2}},
                    {"after flush 3 (image 0)", {0, 1, 2, 3}}};
    for (const auto& state : expected) {
        const CrashState* found = StateLabelled(states, state.label);
        ASSERT_NE(found, nullptr) << state.label;
        EXPECT_EQ(found->writes, state.writes) << state.label;
    }
    // Image 1's stretch of writes 0 and 2 with image 0 at its flush: each write alone.
    const std::vector<std::vector<std::size_t>> all = WritesOf(states);
    // {0, 1} is image 1 keeping only write 0 and {1, 2} is it keeping only write 2, each with
    // image 0 at flush 1.
    for (const std::vector<std::size_t>& subset :
         std::vector<std::vector<std::size_t>>{{0, 1}, {1, 2}})
        EXPECT_EQ(std::count(all.begin(), all.end(), subset), 1) << subset.back();
    // No state holds write 2 of image 1 without image 0's flushed write 1.
    for (const CrashState& state : states) {
        // binary_search depends on state.writes being ascending, as CrashState requires.
        const bool has2 = std::binary_search(state.writes.begin(), state.writes.end(), 2u);
        const bool has1 = std::binary_search(state.writes.begin(), state.writes.end(), 1u);
        EXPECT_TRUE(!has2 || has1) << state.label;
    }
}

// A long stretch of one image: the other image sits at its last flush before the stretch ends,
// or, for the prefix twins, holds everything it received until the prefix's last write.
TEST(CrashStatePlan, WithTwoImagesAStretchKeepsTheOtherImageAtItsFlushOrAllItReceived) {
    LogBuilder builder;
    // After this, the loop interleaves the two images: image 0's writes take the odd indices 1 to
    // 19 and image 1's the even indices 2 to 20.
    builder.Write(0, 4096, 9, 1).Fsync(1);  // write 0: image 1, flushed
    for (int i = 0; i < 10; ++i) {
        builder.Write(static_cast<std::uint64_t>(i) * 4096, 4096, static_cast<std::uint8_t>(i), 0);
        builder.Write(4096, 4096, static_cast<std::uint8_t>(i + 20), 1);  // never flushed
    }
    builder.Fsync(0);
    const WriteLog& log = builder.log();
    const std::vector<CrashState> states = PlanCrashStates(log, {});

    std::size_t twins = 0;
    for (const CrashState& state : states) {
        std::vector<std::size_t> image0, image1;
        for (const std::size_t index : state.writes)
            (log.writes[index].image == 0 ? image0 : image1).push_back(index);
        // Only the states of image 0's stretch carry this label; the states at flushes are checked
        // apart.
        if (state.label.find("image 0 writes") == std::string::npos) continue;
        ASSERT_FALSE(image1.empty()) << state.label;
        EXPECT_EQ(image1.front(), 0u) << state.label;  // image 1's flushed write is always there
        if (state.label.find("all they received") == std::string::npos) {
            EXPECT_EQ(image1, (std::vector<std::size_t>{0})) << state.label;
        } else {
            ++twins;
            EXPECT_FALSE(image0.empty()) << state.label;
            // A twin holds image 1's writes logged before image 0's last kept write: if
            // image0.back() is 5, that is {0, 2, 4}.
            std::vector<std::size_t> received{0};  // image 1's writes before image 0's last one
            for (std::size_t i = 2; i < image0.back(); i += 2)
                received.push_back(i);
            EXPECT_EQ(image1, received) << state.label;
        }
    }
    EXPECT_GT(twins, 0u);
    const CrashState* end = StateLabelled(states, "after flush 2 (image 0)");
    ASSERT_NE(end, nullptr);
    // 10 + 1 = 11: image 1's writes 2 to 20 are never flushed, so they are absent.
    EXPECT_EQ(end->writes.size(), 11u);  // image 0's ten writes and image 1's flushed one
}

TEST(CrashStatePlan, SplitIntoBlocksCutsAtEveryBoundaryAndKeepsTheFlushes) {
    LogBuilder builder;
    // The first write covers bytes 1000 to 9999, so the 4096-byte boundaries cut it at 4096 and
    // 8192 into 3096, 4096 and 1808 bytes; the second is already block-aligned and stays whole.
    builder.Write(1000, 9000, 7).Fsync().RunEnded().Write(8192, 4096, 8).Fsync();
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
    // Splitting keeps offsets into the same data buffer, so the fourth piece starts after the
    // first write's 9000 bytes.
    EXPECT_EQ(split.writes[3].dataStart, 9000u);
    // The first write is now three pieces, so the counts before the fsyncs move from 1 and 2 to 3
    // and 4.
    EXPECT_EQ(split.fsyncs, (std::vector<LoggedFsync>{{3, 0}, {4, 0}}));
    EXPECT_EQ(split.runEndedAt, 3u) << "the run ended after the first write's three blocks";
}

TEST(CrashStateImage, TheChosenWritesLandOnTheSnapshotInLogOrder) {
    test::TempFolder folder;
    const std::string snapshot = folder.Join("snapshot.img"), image = folder.Join("state.img");
    // Every byte of the snapshot starts as 0xEE, so any other value comes from a write.
    test::WriteFileBytes(snapshot, test::Bytes(16384, 0xEE));
    LogBuilder builder;
    // Write 0 fills 4096 to 12287 with 1, write 1 fills 8192 to 8291 with 2, and write 2 fills 0
    // to 9 with 3.
    builder.Write(4096, 8192, 1).Write(8192, 100, 2).Write(0, 10, 3);
    const WriteLog& log = builder.log();

    const struct {
        std::vector<std::size_t> writes;
        // at8292 is the first byte after write 1's 100 bytes, still inside write 0.
        std::uint8_t at0, at4096, at8192, at8292;
    } cases[] = {
        {{}, 0xEE, 0xEE, 0xEE, 0xEE},
        {{0, 1}, 0xEE, 1, 2, 1},  // the later write wins where both reached the disk
        {{1, 2}, 3, 0xEE, 2, 0xEE},
    };
    for (const auto& expected : cases) {
        // Each case rebuilds the same file, and the third case expects 0xEE at 4096 after the
        // second wrote 1 there: the image starts again from the snapshot every time.
        BuildCrashImage(snapshot, log, {"case", expected.writes}, image);
        const test::Bytes bytes = test::ReadFileBytes(image);
        ASSERT_EQ(bytes.size(), 16384u);
        EXPECT_EQ(bytes[0], expected.at0);
        EXPECT_EQ(bytes[4096], expected.at4096);
        EXPECT_EQ(bytes[8192], expected.at8192);
        EXPECT_EQ(bytes[8292], expected.at8292);
    }
}

TEST(CrashStateImage, AnImageGetsOnlyItsOwnWrites) {
    test::TempFolder folder;
    const std::string snapshot = folder.Join("snapshot.img"), image = folder.Join("state.img");
    test::WriteFileBytes(snapshot, test::Bytes(8192, 0xEE));
    LogBuilder builder;
    // Write 0 goes to image 0, and writes 1 and 2 to image 1; writes 0 and 1 share offset 0.
    builder.Write(0, 10, 1, 0).Write(0, 10, 2, 1).Write(4096, 10, 3, 1);
    for (const unsigned logImage : {0u, 1u}) {
        // The state lists all three writes, and logImage decides which of them are put on the
        // snapshot.
        BuildCrashImage(snapshot, builder.log(), {"case", {0, 1, 2}}, image, logImage);
        const test::Bytes bytes = test::ReadFileBytes(image);
        EXPECT_EQ(bytes[0], logImage == 0 ? 1 : 2) << logImage;
        EXPECT_EQ(bytes[4096], logImage == 0 ? 0xEE : 3) << logImage;
    }
}

TEST(CrashWriteLog, ReadsRecordsInOrderAndRefusesATruncatedLog) {
    test::TempFolder folder;
    const std::string path = folder.Join("write.log");
    // A log is the magic bytes followed by records, each a header with its data right after it.
    std::string bytes(kWriteLogMagic, sizeof kWriteLogMagic);
    std::uint32_t image = 0;
    const auto append = [&bytes, &image](LogRecordKind kind, std::uint64_t offset,
                                         const std::string& data) {
        // The header's bytes are appended as they lie in memory, so this follows LogRecordHeader's
        // in-memory layout.
        const LogRecordHeader header{kind, image, offset, data.size()};
        bytes.append(reinterpret_cast<const char*>(&header), sizeof header);
        bytes += data;
    };
    append(LogRecordKind::Write, 512, "abc");
    // Every record from here on is for image 1, which makes images() report 2.
    image = 1;
    append(LogRecordKind::Fsync, 0, "");
    append(LogRecordKind::Flush, 0, "");
    append(LogRecordKind::Write, 0, "de");
    std::ofstream(path, std::ios::binary) << bytes;

    const WriteLog log = ReadWriteLog(path);
    ASSERT_EQ(log.writes.size(), 2u);
    EXPECT_EQ(log.writes[0].offset, 512u);
    EXPECT_EQ(log.writes[0].image, 0u);
    EXPECT_EQ(log.writes[1].image, 1u);
    EXPECT_EQ(log.images(), 2u);
    EXPECT_EQ(std::string(log.data.begin() + static_cast<std::ptrdiff_t>(log.writes[1].dataStart),
                          log.data.end()),
              "de");
    // Image 1's fsync came after one write, giving {1, 1}; the flush record only increments the
    // flushes count.
    EXPECT_EQ(log.fsyncs, (std::vector<LoggedFsync>{{1, 1}}));
    EXPECT_EQ(log.flushes, 1u);

    // Dropping the final byte cuts the last write's data short, which ReadWriteLog must reject
    // with std::runtime_error.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes.substr(0, bytes.size() - 1);
    EXPECT_THROW(ReadWriteLog(path), std::runtime_error);
}

}  // namespace
}  // namespace kadoro::crash
