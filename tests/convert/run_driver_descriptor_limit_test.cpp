// SPDX-License-Identifier: GPL-3.0-or-later
// The conversion run driver with almost no file descriptors left. POSIX only: Windows has no
// limit on a process's open files that a test could lower.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>

#include "common/format_text.h"
#include "convert/run_driver_fixture.h"
#include "platform/open_file_limit.h"

namespace kadoro {
namespace {

TEST_F(RunDriverTest, ARunWithAlmostNoDescriptorsLeftStillCommitsEveryCopy) {
    // With the limit just above what is open now, the run may keep one staged copy open at a
    // time: every copy waits for the one before to be placed, and a lone placed copy keeps its
    // file until its own flush.
    constexpr int kFiles = 40;
    request_.options = {10, true};
    for (int i = 0; i < kFiles; ++i) {
        AddJ6i(FormatText("P%07d.J6I", i + 1), true,
               {.date = {0x97, 0x11, 0x23, 0x14, static_cast<std::uint8_t>(i / 10 * 16 + i % 10),
                         0x09}});
    }
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
    rlimit tight = saved;
    tight.rlim_cur = CountOpenDescriptors() + 9;
    if (saved.rlim_cur != RLIM_INFINITY && tight.rlim_cur > saved.rlim_cur) {
        GTEST_SKIP() << "the open file limit is already below what this test sets";
    }
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &tight), 0);
    const RunSummary summary = Run();
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &saved), 0);

    EXPECT_EQ(summary.converted, kFiles);
    EXPECT_EQ(Converted().size(), static_cast<std::size_t>(kFiles));
    EXPECT_TRUE(SourceFiles().empty());
    EXPECT_EQ(std::count_if(log_.lines().begin(), log_.lines().end(),
                            [](const std::string& line) { return line.starts_with("削除["); }),
              kFiles);
}

}  // namespace
}  // namespace kadoro
