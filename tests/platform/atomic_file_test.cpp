// SPDX-License-Identifier: GPL-3.0-or-later
// Replacing a file atomically: the new content under the name only after the temporary's data,
// the renamed file and the folder were flushed, each flush checked; the old content kept whole
// when the new one cannot be made durable before the rename.
#include "platform/atomic_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <memory>
#include <vector>

#include "platform/fault_injection.h"
#include "support/fixture_files.h"
#include "support/temp_folder.h"

namespace kadoro {
namespace {

using Targets = std::vector<FlushTarget>;

// Records every flush and fails the one with the given number (counted from 1), or none.
FaultInjection RecordAndFail(std::shared_ptr<Targets> flushes, std::size_t failing) {
    return {.afterCopyPiece = {}, .flushError = [flushes, failing](FlushTarget target) {
                flushes->push_back(target);
                return flushes->size() == failing ? EIO : 0;
            }};
}

std::string Text(const std::string& path) {
    const test::Bytes bytes = test::ReadFileBytes(path);
    return {bytes.begin(), bytes.end()};
}

TEST(AtomicFileTest, TheRenamedFileAndThenItsFolderAreFlushedAfterItsData) {
    test::TempFolder folder;
    const std::string path = folder.Join("KADORO.INI");
    test::WriteFileBytes(path, {'o', 'l', 'd'});
    auto flushes = std::make_shared<Targets>();
    {
        const ScopedFaultInjection faults(RecordAndFail(flushes, 0));
        EXPECT_TRUE(WriteFileAtomically(path, "new"));
    }
    // The second flush of the file, after the rename, carries the new name where the folder's
    // flush does not reach the disk (a FUSE program without one).
    EXPECT_EQ(*flushes, (Targets{FlushTarget::File, FlushTarget::File, FlushTarget::Folder}));
    EXPECT_EQ(Text(path), "new");
    EXPECT_EQ(test::FolderEntries(folder.path()), std::vector<std::string>{"KADORO.INI"});
}

TEST(AtomicFileTest, EveryFailedFlushIsReportedAndAFailedFirstOneKeepsTheOldContent) {
    const struct {
        std::size_t failing;
        const char* content;  // under the name afterwards
    } cases[] = {{1, "old"}, {2, "new"}, {3, "new"}};
    for (const auto& one : cases) {
        SCOPED_TRACE(one.failing);
        test::TempFolder folder;
        const std::string path = folder.Join("KADORO.INI");
        test::WriteFileBytes(path, {'o', 'l', 'd'});
        auto flushes = std::make_shared<Targets>();
        const ScopedFaultInjection faults(RecordAndFail(flushes, one.failing));
        EXPECT_FALSE(WriteFileAtomically(path, "new"));
        EXPECT_EQ(Text(path), one.content);
        EXPECT_EQ(test::FolderEntries(folder.path()), std::vector<std::string>{"KADORO.INI"})
            << "no temporary is left";
    }
}

}  // namespace
}  // namespace kadoro
