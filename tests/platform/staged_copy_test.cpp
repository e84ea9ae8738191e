// SPDX-License-Identifier: GPL-3.0-or-later
// Staged copies on real files, in each staging method, with a source that changes mid-copy and
// flushes that fail.
#include "platform/staged_copy.h"

#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <fstream>
#include <thread>

#include "platform/fault_injection.h"
#include "platform/file_operations.h"
#include "platform/file_reading.h"
#include "support/fixture_files.h"
#include "support/temp_folder.h"

namespace kadoro {

// Short names used as the suffix of each test's name and in failure output; "Unknown" is only
// reached by a value outside the three listed.
const char* MethodName(StagingMethod method) {
    switch (method) {
        case StagingMethod::UnnamedTemporary:
            return "Unnamed";
        case StagingMethod::NamedTemporary:
            return "Named";
        case StagingMethod::DirectExclusive:
            return "Direct";
    }
    return "Unknown";
}

// Defined in kadoro beside StagingMethod, so gtest finds it by argument-dependent lookup when
// printing a method.
void PrintTo(StagingMethod method, std::ostream* os) {
    *os << MethodName(method);
}

namespace {

using test::Bytes;
using Names = std::vector<std::string>;

// Byte i is (i * 13 + 5) cut to eight bits: i = 0 gives 5, i = 20 gives 265 - 256 = 9.
Bytes Pattern(std::size_t size) {
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<std::uint8_t>(i * 13 + 5);
    return bytes;
}

// Appends count 'x' bytes; the temporary stream is flushed and closed at the end of the statement.
void AppendToFile(const std::string& path, std::size_t count) {
    std::ofstream(path, std::ios::binary | std::ios::app) << std::string(count, 'x');
}

// Opens for reading and writing without truncating, so "rewritten" replaces the first nine bytes
// and the size stays the same.
void OverwriteStart(const std::string& path) {
    std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
    file << "rewritten";
}

// Every test runs once for each staging method. The source is 200 KiB with a fixed last-write time
// and mode 0640, all of which a placed copy must match.
class StagedCopyTest : public testing::TestWithParam<StagingMethod> {
protected:
    // Members are set up in declaration order, folder_ then source_ then out_, so source_'s path
    // exists before this body writes the file.
    StagedCopyTest() : out_(folder_.MakeFolder("out")) {
        test::WriteFileBytes(source_, Pattern(200 * 1024));
        test::SetLastWriteTime(source_, 880293909);
        test::SetPermissionBits(source_, 0640);
    }
    // Forces the method under test instead of letting the folder pick one.
    DestinationFolder Open() {
        auto folder = DestinationFolder::OpenWithMethod(out_, GetParam());
        EXPECT_TRUE(folder.has_value());
        return std::move(*folder);
    }

    test::TempFolder folder_;
    std::string source_ = folder_.Join("P0000001.J6I");
    std::string out_;
};

// The calls go in this order: stage, make the data durable, confirm write-back, place under the
// name, then make the placement durable. The final name appears only at Place.
TEST_P(StagedCopyTest, StagedCopyGetsItsNameOnlyWhenPlaced) {
    const DestinationFolder folder = Open();
    StagedCopy copy;
    ASSERT_EQ(folder.Stage(source_, "new.j6i", copy), StageResult::Staged);
    EXPECT_FALSE(PathExists(out_ + "/new.j6i")) << "no name before the data is durable";
    // MakeDurable and MakePlacementDurable take several copies at once; here the batch holds one.
    const std::array<StagedCopy*, 1> copies = {&copy};
    ASSERT_TRUE(folder.MakeDurable(copies));
    ASSERT_TRUE(folder.ConfirmWrittenBack(copy));
    ASSERT_EQ(folder.Place(copy, "new.j6i"), PlaceResult::Placed);
    ASSERT_TRUE(folder.MakePlacementDurable(copies));

    EXPECT_EQ(test::FolderEntries(out_), Names{"new.j6i"}) << "no temporary is left behind";
    EXPECT_EQ(test::ReadFileBytes(out_ + "/new.j6i"), Pattern(200 * 1024));
    EXPECT_EQ(test::LastWriteTime(out_ + "/new.j6i"), 880293909);
    EXPECT_EQ(test::PermissionBits(out_ + "/new.j6i"), 0640u);
}

// The name is taken after staging and before placing. Place must report TargetExists and leave the
// other file's bytes untouched.
TEST_P(StagedCopyTest, PlacingNeverReplacesAFileThatTookTheNameMeanwhile) {
    const DestinationFolder folder = Open();
    StagedCopy copy;
    ASSERT_EQ(folder.Stage(source_, "taken.j6i", copy), StageResult::Staged);
    test::WriteFileBytes(out_ + "/taken.j6i", {'o', 'l', 'd'});
    EXPECT_EQ(folder.Place(copy, "taken.j6i"), PlaceResult::TargetExists);
    EXPECT_EQ(test::ReadFileBytes(out_ + "/taken.j6i"), (Bytes{'o', 'l', 'd'}));

    // The same copy then goes to another name, as the run passes a taken name over.
    EXPECT_EQ(folder.Place(copy, "taken-001.j6i"), PlaceResult::Placed);
    EXPECT_EQ(test::ReadFileBytes(out_ + "/taken-001.j6i"), Pattern(200 * 1024));
    EXPECT_EQ(test::ReadFileBytes(out_ + "/taken.j6i"), (Bytes{'o', 'l', 'd'}));
    // Only the two named files remain; the placed copy left no temporary.
    EXPECT_EQ(test::FolderEntries(out_), (Names{"taken-001.j6i", "taken.j6i"}));
}

// Each of the three changes runs once, after the first copied piece. Stage must report
// SourceChanged and leave nothing in the destination.
TEST_P(StagedCopyTest, ASourceThatChangesWhileCopiedIsNotStaged) {
    const DestinationFolder folder = Open();
    // The unary + turns each lambda without captures into a plain function pointer, so all three
    // share one type in the list.
    for (const auto& change : {+[](const std::string& path) { AppendToFile(path, 4096); },
                               +[](const std::string& path) { OverwriteStart(path); },
                               // Rewritten in place, its last-write time put back, as tools
                               // that copy in place and keep times do.
                               +[](const std::string& path) {
                                   // The pause moves the change past the clock tick of the
                                   // source's last write, so the change time can differ even with
                                   // the write time put back.
                                   std::this_thread::sleep_for(std::chrono::milliseconds(20));
                                   OverwriteStart(path);
                                   test::SetLastWriteTime(path, 880293909);
                               }}) {
        // The flag makes the change happen only at the first piece; later pieces do not change the
        // source again.
        bool changed = false;
        const ScopedFaultInjection faults({.afterCopyPiece =
                                               [&](const std::string& path) {
                                                   if (!changed) change(path);
                                                   changed = true;
                                               },
                                           .flushError = {}});
        StagedCopy copy;
        EXPECT_EQ(folder.Stage(source_, "new.j6i", copy), StageResult::SourceChanged);
        EXPECT_TRUE(changed);
        EXPECT_TRUE(test::FolderEntries(out_).empty()) << "nothing stays of the copy";
    }
}

// A built file must read back as exactly its bytes, through the descriptor that wrote it where
// the file system is trusted and through one of its own elsewhere.
TEST_P(StagedCopyTest, ABuiltFileReadsBackAsExactlyItsBytes) {
    // The 1 MiB limit (1 << 20) is above the 200 KiB source, so the whole file is read for its
    // identity.
    const FileIdentity source = ReadWholeFile(source_, 1 << 20).identity;
    const Bytes built = Pattern(100 * 1024 + 7);
    Bytes changed = built;
    // Flips the lowest bit of one byte well inside the 102407-byte buffer; the length stays the
    // same.
    changed[60000] ^= 0x01;
    const Bytes shorter(built.begin(), built.end() - 1);
    Bytes longer = built;
    longer.push_back(0);
    // Each flush scope opens the folder anew; Discard at the end lets the next round stage the
    // same name.
    for (const FlushScope scope : {FlushScope::WholeFileSystem, FlushScope::EachFile}) {
        auto folder = DestinationFolder::OpenWithMethod(out_, GetParam(), scope);
        ASSERT_TRUE(folder);
        StagedCopy copy;
        // StageBuilt stages the given bytes rather than the source's, tied to the source's
        // identity for later checks.
        ASSERT_EQ(folder->StageBuilt(built, source_, source, "new.jpg", copy), StageResult::Staged);
        EXPECT_TRUE(folder->ReadsBackAs(copy, built));
        EXPECT_FALSE(folder->ReadsBackAs(copy, changed)) << "one byte changed";
        EXPECT_FALSE(folder->ReadsBackAs(copy, shorter)) << "the file is longer";
        EXPECT_FALSE(folder->ReadsBackAs(copy, longer)) << "the file is shorter";
        folder->Discard(copy);
    }
}

INSTANTIATE_TEST_SUITE_P(Methods, StagedCopyTest,
                         testing::Values(StagingMethod::UnnamedTemporary,
                                         StagingMethod::NamedTemporary,
                                         StagingMethod::DirectExclusive),
                         [](const auto& info) { return MethodName(info.param); });

// With no method given, Open probes the folder; on the temporary folder's disk the probe must
// choose unnamed temporaries and leave no entry.
TEST(StagingMethodTest, ALocalDiskStagesUnnamedTemporaries) {
    test::TempFolder folder;
    const auto destination = DestinationFolder::Open(folder.path());
    ASSERT_TRUE(destination.has_value());
    EXPECT_EQ(destination->method(), StagingMethod::UnnamedTemporary);
    EXPECT_TRUE(test::FolderEntries(folder.path()).empty()) << "the probe leaves nothing";
}

// A 100 KiB source with copies going to new.j6i in the same folder.
class SingleCopyTest : public testing::Test {
protected:
    SingleCopyTest() { test::WriteFileBytes(source_, Pattern(100 * 1024)); }
    test::TempFolder folder_;
    std::string source_ = folder_.Join("source.J6I");
    std::string target_ = folder_.Join("new.j6i");
};

// The three flush targets fail one at a time with EIO while the others succeed. Any one failure
// fails the copy and leaves only the source.
TEST_F(SingleCopyTest, AFailedFlushFailsTheCopyAndLeavesNoName) {
    for (const FlushTarget failing :
         {FlushTarget::File, FlushTarget::WrittenBack, FlushTarget::Folder}) {
        const ScopedFaultInjection faults(
            {.afterCopyPiece = {},
             .flushError = [failing](FlushTarget target) { return target == failing ? EIO : 0; }});
        EXPECT_EQ(CopyFileNoOverwrite(source_, target_), CopyOutcome::Failed);
        EXPECT_EQ(test::FolderEntries(folder_.path()), Names{"source.J6I"});
    }
}

// Ten bytes are appended after every piece, so the source keeps growing and the copy must fail
// with no target.
TEST_F(SingleCopyTest, ASourceThatGrowsWhileCopiedFailsTheCopy) {
    const ScopedFaultInjection faults(
        {.afterCopyPiece = [](const std::string& path) { AppendToFile(path, 10); },
         .flushError = {}});
    EXPECT_EQ(CopyFileNoOverwrite(source_, target_), CopyOutcome::Failed);
    EXPECT_FALSE(PathExists(target_));
}

// DeleteFileChecked is given the identity recorded when the copy was staged. It refuses, with
// Changed, when the file under the name is no longer that one, and the file stays.
TEST_F(SingleCopyTest, DeletionChecksThatTheNameStillLeadsToTheCopiedFile) {
    test::SetLastWriteTime(source_, 880293909);
    const DestinationFolder folder = *DestinationFolder::Open(folder_.MakeFolder("out"));
    StagedCopy copy;
    ASSERT_EQ(folder.Stage(source_, "new.j6i", copy), StageResult::Staged);

    // Past the clock tick of the source's last change, for kernels whose file times are coarse.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    OverwriteStart(source_);
    test::SetLastWriteTime(source_, 880293909);
    EXPECT_EQ(DeleteFileChecked(source_, &copy.source()), DeleteOutcome::Changed)
        << "rewritten in place, its last-write time put back: the change time tells";
    test::WriteFileBytes(source_ + ".other", Pattern(100 * 1024));
    test::SetLastWriteTime(source_ + ".other", 880293909);
    // rename puts a different file under the source's name in one step, with the same size and
    // last-write time as before.
    std::rename((source_ + ".other").c_str(), source_.c_str());
    EXPECT_EQ(DeleteFileChecked(source_, &copy.source()), DeleteOutcome::Changed)
        << "another file of the same size and time under the name";
    EXPECT_TRUE(PathExists(source_));
}

}  // namespace
}  // namespace kadoro
