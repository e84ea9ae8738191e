// SPDX-License-Identifier: GPL-3.0-or-later
// A preview of a run (RunOptions::dryRun) against the real run that follows it, under every
// naming scheme: the same log and so the same names, suffixes included, and a destination that
// the preview left exactly as it was.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "convert/run_driver.h"
#include "platform/folder_listing.h"
#include "support/fixture_files.h"
#include "support/j6i_fixture.h"
#include "support/jpeg_fixture.h"
#include "support/rel_fixture.h"
#include "support/scoped_time_zone.h"
#include "support/temp_folder.h"

namespace kadoro {
namespace {

using Lines = std::vector<std::string>;

// What a preview must not change of a folder entry: which file it is, its size and its times.
struct EntryFacts {
    std::string name;
    ino_t inode = 0;
    off_t size = 0;
    long long modified = 0;  // nanoseconds
    long long changed = 0;   // nanoseconds
    friend bool operator==(const EntryFacts&, const EntryFacts&) = default;
    friend void PrintTo(const EntryFacts& facts, std::ostream* os) {
        *os << facts.name << " (inode " << facts.inode << ", " << facts.size << " bytes, mtime "
            << facts.modified << ", ctime " << facts.changed << ")";
    }
};

EntryFacts FactsOf(const std::string& path, const std::string& name) {
    struct stat facts {};
    EXPECT_EQ(::lstat(path.c_str(), &facts), 0) << path;
    const auto nanoseconds = [](const timespec& time) {
        return static_cast<long long>(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
    };
    return {name, facts.st_ino, facts.st_size, nanoseconds(facts.st_mtim),
            nanoseconds(facts.st_ctim)};
}

// The folder itself (its times change with any name added or removed) and every entry in it.
std::vector<EntryFacts> Snapshot(const std::string& folder) {
    std::vector<EntryFacts> entries{FactsOf(folder, ".")};
    for (const std::string& name : test::FolderEntries(folder)) {
        entries.push_back(FactsOf(folder + "/" + name, name));
    }
    return entries;
}

Lines NewNames(const Lines& log) {
    Lines names;
    for (const std::string& line : log) {
        if (line.starts_with("新名[")) names.push_back(line.substr(7, line.size() - 8));
    }
    return names;
}

bool AnyEndsWith(const Lines& names, const std::string& ending) {
    return std::any_of(names.begin(), names.end(),
                       [&ending](const std::string& name) { return name.ends_with(ending); });
}

// A process id that no running process has: one that has just ended.
int EndedProcess() {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

// 1997-11-23 14:05:09 UTC, the date of the J6I fixtures, as a JPEG camera text gives it.
constexpr const char* kTimeDateLine = "TimeDate=880293909";

class RunPreviewTest : public testing::TestWithParam<int> {
protected:
    RunPreviewTest() {
        // Two images with one date and one sequence number: one base name under every scheme.
        test::WriteJ6iFile(Source("P0000012.J6I"));
        test::WriteJ6iFile(Source("Q0000012.J6I"));
        // A group of an index, whose images are also selected on their own.
        test::WriteJ6iFile(Source("R0000001.J6I"));
        test::WriteJ6iFile(Source("R0000002.J6I"));
        test::RelFixture index;
        index.records = {test::Group({"r0000001", "r0000002"})};
        test::WriteRelFile(Source("INDEX.REL"), index);
        test::WriteJpegWithCameraText(
            Source("DSC00012.JPG"),
            test::CameraTextBlock("OLYMPUS", {kTimeDateLine, "ImageSize=640-480"}));
        // No date inside: named by its last-write time, the same minute as the others.
        test::WriteJpegWithCameraText(Source("NODATE12.JPG"), test::CameraTextBlock("", {}));
        test::SetLastWriteTime(Source("NODATE12.JPG"), 880293909);
        // Too short for a header: its error line, and the run's failure count.
        test::WriteFileBytes(Source("BROKEN.J6I"), test::Bytes(50, 0));
        test::WriteFileBytes(Source("README.TXT"), {'x'});
    }

    std::string Source(const std::string& name) const { return source_ + "/" + name; }

    RunRequest Request(const std::string& destination, const Lines& names, bool deleteSource,
                       bool dryRun) const {
        RunRequest request{source_, destination, {}, {GetParam(), deleteSource, dryRun}};
        for (const std::string& name : names)
            request.files.push_back({name, true});
        return request;
    }

    // Runs the files as the command line would list them.
    Lines EveryCameraFile() const {
        Lines names = ListFolderFiles(source_, kCameraFileMask).names;
        names.push_back("README.TXT");
        return names;
    }

    test::ScopedTimeZone zone_{"UTC0"};
    test::TempFolder folder_;
    std::string source_ = folder_.MakeFolder("card");
    std::string destination_ = folder_.MakeFolder("out");
};

TEST_P(RunPreviewTest, NamesAreThoseOfTheRunThatFollowsAndTheDestinationIsUntouched) {
    // Names already taken in the destination: the first two files' base names, from a real run.
    CollectingLogSink earlierLog;
    RunConversion(Request(destination_, {"P0000012.J6I", "DSC00012.JPG"}, false, false),
                  earlierLog);
    ASSERT_EQ(NewNames(earlierLog.lines()).size(), 2u);
    test::WriteFileBytes(destination_ + "/keep.txt", {'k'});
    // What a killed run left: opening the folder for copies removes it, a preview must not.
    const std::string staleTemporary =
        ".kadoro-copy-" + std::to_string(EndedProcess()) + "-0-00001f";
    test::WriteFileBytes(destination_ + "/" + staleTemporary, test::Bytes(10, 'x'));
    const auto before = Snapshot(destination_);

    CollectingLogSink previewLog;
    const RunSummary preview =
        RunConversion(Request(destination_, EveryCameraFile(), false, true), previewLog);
    EXPECT_EQ(Snapshot(destination_), before);

    CollectingLogSink runLog;
    const RunSummary run =
        RunConversion(Request(destination_, EveryCameraFile(), false, false), runLog);
    EXPECT_EQ(previewLog.lines(), runLog.lines());
    EXPECT_EQ(preview.converted, run.converted);
    EXPECT_EQ(preview.failed, run.failed);
    EXPECT_EQ(run.failed, 1) << "BROKEN.J6I";
    EXPECT_FALSE(preview.fileListNeedsReread);

    const Lines previewed = NewNames(previewLog.lines());
    // P0000012.J6I meets its base name taken in the destination, Q0000012.J6I that and the
    // name P0000012.J6I got; the JPEG meets the name of the earlier run's JPEG.
    EXPECT_TRUE(AnyEndsWith(previewed, "-002.j6i")) << testing::PrintToString(previewed);
    EXPECT_TRUE(AnyEndsWith(previewed, "-001.jpg")) << testing::PrintToString(previewed);
    const Lines after = test::FolderEntries(destination_);
    for (const std::string& name : previewed) {
        EXPECT_TRUE(std::find(after.begin(), after.end(), name) != after.end()) << name;
    }
    EXPECT_TRUE(std::find(after.begin(), after.end(), staleTemporary) == after.end())
        << "the real run removes what the preview left alone";
}

TEST_P(RunPreviewTest, DeletingInsideOneFolderFreesTheSameNamesAsTheRun) {
    // The destination is the source folder reached through a link: the run spells each file
    // two ways, and must free the name in the destination's spelling too.
    const std::string destination = folder_.path() + "/card-link";
    ASSERT_EQ(::symlink(source_.c_str(), destination.c_str()), 0);
    // A file converted into its own folder earlier: converted again with deletion, it meets its
    // own name (under the schemes whose sequence number it keeps) and frees it for the next.
    CollectingLogSink earlierLog;
    RunConversion(Request(destination, {"P0000012.J6I"}, false, false), earlierLog);
    const Lines earlier = NewNames(earlierLog.lines());
    ASSERT_EQ(earlier.size(), 1u);
    // P0000012.J6I twice: the second time it is gone. A read-only source is not deleted, and
    // one in an index ends the index there.
    const Lines names = {earlier[0],     "P0000012.J6I", "Q0000012.J6I",
                         "P0000012.J6I", "INDEX.REL",    "BROKEN.J6I"};
    test::SetPermissionBits(Source("Q0000012.J6I"), 0444);
    test::SetPermissionBits(Source("R0000001.J6I"), 0444);
    const auto before = Snapshot(source_);

    CollectingLogSink previewLog;
    const RunSummary preview = RunConversion(Request(destination, names, true, true), previewLog);
    EXPECT_EQ(Snapshot(source_), before);

    CollectingLogSink runLog;
    const RunSummary run = RunConversion(Request(destination, names, true, false), runLog);
    EXPECT_EQ(previewLog.lines(), runLog.lines());
    EXPECT_EQ(preview.converted, run.converted);
    EXPECT_EQ(preview.failed, run.failed);
    EXPECT_EQ(run.failed, 4) << "Q0000012.J6I, the second P0000012.J6I, INDEX.REL, BROKEN.J6I";
}

INSTANTIATE_TEST_SUITE_P(EveryScheme, RunPreviewTest, testing::Range(0, 11),
                         [](const auto& info) { return "Scheme" + std::to_string(info.param); });

}  // namespace
}  // namespace kadoro
