// SPDX-License-Identifier: GPL-3.0-or-later
// Read-ahead on real files: after Submit, the pages asked for are in the page cache or on their
// way there (reading them fetches nothing more from the disk), whether the reads went in a batch
// through io_uring or one by one through posix_fadvise.
#include "platform/read_ahead.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/unique_fd.h"
#include "support/fixture_files.h"
#include "support/temp_folder.h"

namespace kadoro {
namespace {

// What this thread has had read from the disk so far, in bytes.
std::uint64_t BytesReadFromDisk() {
    std::ifstream io("/proc/thread-self/io");
    std::string key;
    std::uint64_t value = 0;
    while (io >> key >> value) {
        if (key == "read_bytes:") return value;
    }
    return 0;
}

// Reads the file's first bytes with the kernel's own read-ahead off, so that only the pages not
// in the page cache are fetched from the disk, each on its own.
void ReadWithoutReadAhead(const std::string& path, std::size_t bytes) {
    const UniqueFd file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    ::posix_fadvise(file.get(), 0, 0, POSIX_FADV_RANDOM);
    std::vector<char> buffer(bytes);
    std::size_t done = 0;
    while (done < bytes) {
        const ssize_t got =
            ::pread(file.get(), buffer.data() + done, bytes - done, static_cast<off_t>(done));
        if (got <= 0) break;
        done += static_cast<std::size_t>(got);
    }
}

// Writes the file, makes it durable and drops it from the page cache.
void WriteUncached(const std::string& path, std::size_t size) {
    test::WriteFileBytes(path, test::Bytes(size, 'x'));
    const UniqueFd file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    ::fsync(file.get());
    ::posix_fadvise(file.get(), 0, 0, POSIX_FADV_DONTNEED);
}

struct ReadAheadCase {
    const char* name;
    std::size_t size;     // of each file
    std::uint64_t bytes;  // asked for; kWholeFile for all
    std::size_t files;    // added before one Submit
    bool batchReads;
    std::size_t wantedBytes;  // the part that must be in the page cache afterwards
    friend void PrintTo(const ReadAheadCase& c, std::ostream* os) { *os << c.name; }
};

class ReadAheadTest : public testing::TestWithParam<ReadAheadCase> {};

TEST_P(ReadAheadTest, BringsThePagesAskedForIntoThePageCache) {
    const ReadAheadCase& c = GetParam();
    const test::TempFolder folder;
    std::vector<std::string> paths;
    for (std::size_t i = 0; i < c.files; ++i) {
        paths.push_back(folder.Join("P" + std::to_string(i) + ".J6I"));
        WriteUncached(paths.back(), c.size);
    }
    // The check itself must see the disk: a file dropped from the page cache is read from it.
    const std::string control = folder.Join("control");
    WriteUncached(control, c.size);
    const std::uint64_t beforeControl = BytesReadFromDisk();
    ReadWithoutReadAhead(control, c.size);
    if (BytesReadFromDisk() == beforeControl) {
        GTEST_SKIP() << "files here stay in memory after POSIX_FADV_DONTNEED, or the kernel "
                        "does not count what a thread reads from the disk";
    }

    ReadAhead readAhead(c.batchReads);
    for (const std::string& path : paths)
        readAhead.Add(path, c.bytes);
    readAhead.Submit();
    const std::uint64_t before = BytesReadFromDisk();
    for (const std::string& path : paths)
        ReadWithoutReadAhead(path, c.wantedBytes);
    EXPECT_EQ(BytesReadFromDisk() - before, 0u)
        << "the read-ahead left pages out that the copy then had to read";
}

constexpr std::size_t kKiB = 1024;

INSTANTIATE_TEST_SUITE_P(
    Files, ReadAheadTest,
    testing::Values(
        ReadAheadCase{"SmallFilesInABatch", 4 * kKiB, kWholeFile, 16, true, 4 * kKiB},
        ReadAheadCase{"MoreSmallFilesThanTheRingHolds", 4 * kKiB, kWholeFile, 300, true, 4 * kKiB},
        ReadAheadCase{"TheLargestBatchedRead", 64 * kKiB, kWholeFile, 4, true, 64 * kKiB},
        ReadAheadCase{"LargeFilesOneByOne", 200 * kKiB, kWholeFile, 3, true, 200 * kKiB},
        ReadAheadCase{"FirstBytesOfLargeFiles", 200 * kKiB, 64 * kKiB, 3, true, 64 * kKiB},
        ReadAheadCase{"SmallFilesWithoutBatches", 4 * kKiB, kWholeFile, 16, false, 4 * kKiB},
        ReadAheadCase{"FirstBytesWithoutBatches", 200 * kKiB, 64 * kKiB, 3, false, 64 * kKiB}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ReadAheadSkipTest, LeavesEverythingButRegularFilesAlone) {
    const test::TempFolder folder;
    const std::string fifo = folder.Join("P0000001.J6I");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string missing = folder.Join("P0000002.J6I");
    ReadAhead readAhead;
    // Opening the FIFO to read would wait for a writer; a missing file has nothing to read.
    readAhead.Add(fifo, kWholeFile);
    readAhead.Add(missing, kWholeFile);
    readAhead.Submit();
    struct stat status {};
    EXPECT_EQ(::stat(missing.c_str(), &status), -1) << "nothing is created";
}

}  // namespace
}  // namespace kadoro
