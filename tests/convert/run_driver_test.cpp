// SPDX-License-Identifier: GPL-3.0-or-later
// The conversion run driver on real folders: which files go to which converter, in what order.
#include "convert/run_driver.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "common/format_text.h"
#include "convert/run_driver_fixture.h"
#include "platform/fault_injection.h"
#include "platform/path_text.h"
#include "support/fixture_files.h"
#include "support/j6i_fixture.h"
#include "support/jpeg_fixture.h"
#include "support/rel_fixture.h"
#include "support/temp_folder.h"

namespace kadoro {
namespace {

using Lines = std::vector<std::string>;

// Three files are listed but only two are selected, so the unselected P0000002.J6I leaves no line
// at all. Each converted file logs its own name, then its old and new name. The new name takes its
// number from the source name's digits, so p0000003.j6i becomes 971123-003 and not 002.
TEST_F(RunDriverTest, SelectedFilesInListOrderEachAfterItsNameLine) {
    AddJ6i("P0000001.J6I");
    AddJ6i("P0000002.J6I", false);
    AddJ6i("p0000003.j6i");
    // This line must be gone after the run, because the expected log starts with the first file's
    // name: a run replaces what the log held rather than appending to it.
    log_.AppendLine("a line from an earlier report");

    const RunSummary summary = Run();
    EXPECT_EQ(log_.lines(), (Lines{"P0000001.J6I", "旧名[P0000001.J6I]", "新名[971123-001.j6i]",
                                   "p0000003.j6i", "旧名[p0000003.j6i]", "新名[971123-003.j6i]"}));
    EXPECT_EQ(summary.converted, 2);
    EXPECT_EQ(summary.failed, 0);
    // The last selected file is spelled p0000003.j6i, yet the expected extension is ".J6I", so
    // lastExt is upper-cased.
    EXPECT_EQ(summary.lastExt, ".J6I");
    EXPECT_FALSE(summary.fileListNeedsReread);
}

TEST_F(RunDriverTest, FilesOfOtherKindsGetOnlyTheirNameLine) {
    // None of these has an extension the run converts. The name "photo.j6i.bak" shows that only
    // the part after the last dot decides the kind.
    for (const char* name : {"photo.JPE", "pic.BMP", "noextension", "photo.j6i.bak"}) {
        AddOther(name);
    }
    const RunSummary summary = Run();
    EXPECT_EQ(log_.lines(), (Lines{"photo.JPE", "pic.BMP", "noextension", "photo.j6i.bak"}));
    EXPECT_EQ(summary.converted + summary.failed, 0);
    // lastExt comes from the last name in the list, "photo.j6i.bak", so it is ".BAK" even though
    // no file was converted.
    EXPECT_EQ(summary.lastExt, ".BAK");
    EXPECT_TRUE(test::FolderEntries(request_.destinationFolder).empty());
}

// The index is named in lower case and is still taken as an index. Its record "p0000007" reaches
// P0000007.J6I although that file is unselected and spelled in another case. The image logs only
// its old and new names, under the index's own name line.
TEST_F(RunDriverTest, RelIndexGoesToTheIndexConverterInAnyLetterCase) {
    AddJ6i("P0000007.J6I", false);
    test::RelFixture index;
    index.records = {test::SingleImage("p0000007")};
    test::WriteRelFile(request_.sourceFolder + "/index.rel", index);
    request_.files.push_back({"index.rel", true});

    const RunSummary summary = Run();
    EXPECT_EQ(log_.lines(), (Lines{"index.rel", "旧名[P0000007.J6I]", "新名[971123-001.j6i]"}));
    // One selected file converted: converted counts selected files, not the copies an index makes.
    EXPECT_EQ(summary.converted, 1);
    EXPECT_EQ(summary.lastExt, ".REL");
}

TEST_F(RunDriverTest, JpegGoesToTheJpegConverterInAnyLetterCase) {
    test::WriteJpegWithCameraText(request_.sourceFolder + "/dsc0001.jpg",
                                  test::CameraTextBlock("OLYMPUS", {"TimeDate=880293909"}));
    request_.files.push_back({"dsc0001.jpg", true});
    const RunSummary summary = Run();
    // Unlike a J6I file, a JPEG's old-name line ends in " →". TimeDate=880293909 is 1997-11-23
    // 14:05:09 UTC, which gives the 971123 part of the name.
    EXPECT_EQ(log_.lines(), (Lines{"dsc0001.jpg", "旧名[dsc0001.jpg] →", "新名[971123-001.jpg]"}));
    EXPECT_EQ(summary.converted, 1);
    EXPECT_EQ(summary.lastExt, ".JPG");
}

TEST_F(RunDriverTest, AFailingFileDoesNotStopTheRun) {
    // This name is added to the list with no file written behind it, so opening it fails.
    request_.files.push_back({"absent.J6I", true});
    AddJ6i("P0000002.J6I");
    const RunSummary summary = Run();
    // The missing file still logs its name and old name, then the open error line, and the next
    // file converts as usual.
    EXPECT_EQ(log_.lines(), (Lines{"absent.J6I", "旧名[absent.J6I]", "ファィルオープンエラー",
                                   "P0000002.J6I", "旧名[P0000002.J6I]", "新名[971123-002.j6i]"}));
    EXPECT_EQ(summary.converted, 1);
    EXPECT_EQ(summary.failed, 1);
}

TEST_F(RunDriverTest, NothingSelectedLeavesAnEmptyLog) {
    AddJ6i("P0000001.J6I", false);
    log_.AppendLine("old");
    const RunSummary summary = Run();
    // With nothing selected, the earlier line is cleared as well, and lastExt stays empty.
    EXPECT_TRUE(log_.lines().empty());
    EXPECT_EQ(summary.lastExt, "");
    EXPECT_FALSE(summary.fileListNeedsReread);
}

// Each of the three runs here has no files at all, so the flag depends only on the options and the
// two folders.
TEST_F(RunDriverTest, FileListIsRereadAfterDeletingOrCopyingIntoTheSameFolder) {
    request_.options.deleteSource = true;
    EXPECT_TRUE(Run().fileListNeedsReread);

    request_.options.deleteSource = false;
    request_.destinationFolder = request_.sourceFolder;
    EXPECT_TRUE(Run().fileListNeedsReread);

    // The folders are compared as written, so a name that differs only in letter case counts as
    // another folder and needs no reread.
    request_.destinationFolder = folder_.Join("CARD");  // differs only in letter case
    EXPECT_FALSE(Run().fileListNeedsReread);
}

TEST_F(RunDriverTest, BurstShotsGetConsecutiveSuffixes) {
    request_.options.schemeIndex = 10;  // no sequence text: one base name for all
    for (int i = 1; i <= 4; ++i)
        AddJ6i("P000000" + std::to_string(i) + ".J6I");
    Run();
    // The folder listing sorts by character, and '-' sorts before '.', so the bare base name comes
    // last even though it is one of the four names given out.
    EXPECT_EQ(test::FolderEntries(request_.destinationFolder),
              (Lines{"971123-140509-001.j6i", "971123-140509-002.j6i", "971123-140509-003.j6i",
                     "971123-140509.j6i"}));
}

TEST_F(RunDriverTest, NamesFreedByDeletingInTheDestinationAreUsedAgain) {
    // In one folder, the first file already bears the new name, so its copy gets -001 and the
    // file itself is then deleted: the next file gets the freed base name, as a fresh search
    // would give it.
    request_.destinationFolder = request_.sourceFolder;
    // Scheme 10 with deletion of sources turned on.
    request_.options = {10, true};
    AddJ6i("971123-140509.j6i");
    AddJ6i("P0000002.J6I");
    Run();
    EXPECT_EQ(test::FolderEntries(request_.sourceFolder),
              (Lines{"971123-140509-001.j6i", "971123-140509.j6i"}));
    // With deletion, each file logs four lines: its name, old name, new name and deletion. So
    // index 2 is the first file's new name and index 6 = 4 + 2 is the second file's.
    EXPECT_EQ(log_.lines()[2], "新名[971123-140509-001.j6i]");
    EXPECT_EQ(log_.lines()[6], "新名[971123-140509.j6i]");
}

struct FlushFailureCase {
    const char* name;
    // These are the flush targets that report EIO; any target not listed succeeds.
    std::vector<FlushTarget> failing;
    // A group's data is flushed first and its names with the next flush of the file system
    // (the next group's, or one of their own after the last group); with this set, every second
    // flush fails, which for the one group of these three copies is the flush of their names.
    bool namesFlushOfGroups = false;
    // Lets gtest print a case by its name alone.
    friend void PrintTo(const FlushFailureCase& c, std::ostream* os) { *os << c.name; }
};

class RunFlushFailureTest : public RunDriverTest,
                            public testing::WithParamInterface<FlushFailureCase> {};

// Whichever flush fails, none of the three copies may stay in the destination or delete its
// source, and each copy logs one copy error.
TEST_P(RunFlushFailureTest, AFailedFlushFailsTheCopiesAndKeepsTheirSources) {
    request_.options = {10, true};
    for (int i = 1; i <= 3; ++i)
        AddJ6i("P000000" + std::to_string(i) + ".J6I", true,
               {.date = {0x97, 0x11, 0x23, 0x14, static_cast<std::uint8_t>(i), 0x09}});
    const auto& failing = GetParam().failing;
    const bool namesFlushOfGroups = GetParam().namesFlushOfGroups;
    // The counter lives outside the lambda and is shared by every flush of the run.
    int fileSystemFlushes = 0;
    const ScopedFaultInjection faults(
        {.afterCopyPiece = {}, .flushError = [&](FlushTarget target) {
             if (target == FlushTarget::FileSystem && namesFlushOfGroups) {
                 // The pre-increment numbers the flushes 1, 2, 3…, so the 2nd, 4th and later
                 // even-numbered file-system flushes fail.
                 return ++fileSystemFlushes % 2 == 0 ? EIO : 0;
             }
             return std::find(failing.begin(), failing.end(), target) != failing.end() ? EIO : 0;
         }});
    const RunSummary summary = Run();

    EXPECT_EQ(summary.failed, 3);
    EXPECT_EQ(summary.converted, 0);
    EXPECT_TRUE(Converted().empty());
    EXPECT_EQ(SourceFiles(), (Lines{"P0000001.J6I", "P0000002.J6I", "P0000003.J6I"}));
    EXPECT_EQ(std::count(log_.lines().begin(), log_.lines().end(), "コピーエラー"), 3);
    EXPECT_EQ(std::count_if(log_.lines().begin(), log_.lines().end(),
                            [](const std::string& line) { return line.starts_with("削除"); }),
              0);
}

// Data fails both the file's and the file system's flush, WriteBack fails the written-back step,
// and Names fails the folder's flush along with every second file-system flush. The last argument
// names each instance by its case name.
INSTANTIATE_TEST_SUITE_P(
    Flushes, RunFlushFailureTest,
    testing::Values(FlushFailureCase{"Data", {FlushTarget::File, FlushTarget::FileSystem}},
                    FlushFailureCase{"WriteBack", {FlushTarget::WrittenBack}},
                    FlushFailureCase{"Names", {FlushTarget::Folder}, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RunDriverTest, NoSourceIsDeletedBeforeAFlushCoveredItsCopysName) {
    // More copies than one group takes, so that groups follow one another and share flushes.
    constexpr int kFiles = 300;
    request_.options = {10, true};
    std::map<std::string, std::string> copyOf;  // source name -> the name its copy gets
    // Writes a value as two decimal digits, one per nibble: for example, 45 becomes 4 * 16 + 5 =
    // 69, that is 0x45.
    const auto bcd = [](int value) {
        return static_cast<std::uint8_t>(value / 10 * 16 + value % 10);
    };
    for (int i = 0; i < kFiles; ++i) {
        const std::string name = FormatText("P%07d.J6I", i + 1);
        // Hour i/60 and minute i%60 give each of the 300 files its own time, so no copy needs a
        // suffix. For example, i = 299 gives 04:59 and the copy name 971123-045909.j6i.
        AddJ6i(name, true, {.date = {0x97, 0x11, 0x23, bcd(i / 60), bcd(i % 60), 0x09}});
        copyOf[name] = FormatText("971123-%02d%02d09.j6i", i / 60, i % 60);
    }
    // What the destination and the source folder hold as each flush that makes names durable
    // starts.
    struct Snapshot {
        std::set<std::string> names;
        std::set<std::string> sources;
    };
    // Snapshots are recorded inside the flush hook, before the flush goes on, so each one shows
    // the folders as that flush begins.
    std::vector<Snapshot> snapshots;
    const auto asSet = [](const Lines& lines) {
        return std::set<std::string>(lines.begin(), lines.end());
    };
    const ScopedFaultInjection faults(
        {.afterCopyPiece = {}, .flushError = [&](FlushTarget target) {
             // Only these two targets make names durable; a file's data flush is not recorded.
             if (target == FlushTarget::FileSystem || target == FlushTarget::Folder) {
                 snapshots.push_back({asSet(Converted()), asSet(SourceFiles())});
             }
             return 0;
         }});
    const RunSummary summary = Run();

    EXPECT_EQ(summary.converted, kFiles);
    EXPECT_EQ(Converted().size(), static_cast<std::size_t>(kFiles));
    EXPECT_TRUE(SourceFiles().empty());
    // Flushes and deletions come one after the other: a source is gone only after a flush that
    // started with its copy's name in place and the source still there had returned.
    const auto coveredBefore = [&](std::size_t end, const std::string& source) {
        return std::any_of(snapshots.begin(), snapshots.begin() + static_cast<std::ptrdiff_t>(end),
                           [&](const Snapshot& snapshot) {
                               return snapshot.names.contains(copyOf.at(source)) &&
                                      snapshot.sources.contains(source);
                           });
    };
    // k runs one past the last snapshot: that extra pass stands for the end of the run, when every
    // source counts as gone. Otherwise a source counts as gone at snapshot k if that snapshot no
    // longer holds it.
    for (std::size_t k = 0; k <= snapshots.size(); ++k) {
        for (const auto& [source, copy] : copyOf) {
            const bool gone = k == snapshots.size() || !snapshots[k].sources.contains(source);
            if (gone && !coveredBefore(k, source)) {
                ADD_FAILURE() << source << " was deleted before a flush covered " << copy;
                // Stops at the first early deletion so that one fault does not produce hundreds of
                // failures.
                return;
            }
        }
    }
}

TEST_F(RunDriverTest, ASourceThatChangesWhileCopiedIsNeitherCopiedNorDeleted) {
    request_.options.deleteSource = true;
    AddJ6i("P0000001.J6I");
    const ScopedFaultInjection faults({.afterCopyPiece =
                                           [](const std::string& path) {
                                               std::ofstream(path, std::ios::binary | std::ios::app)
                                                   << "written meanwhile";
                                           },
                                       .flushError = {}});
    const RunSummary summary = Run();

    // The new name is logged before the change is found, then the copy error follows. No copy is
    // left and the source stays, even though deletion is on.
    EXPECT_EQ(log_.lines(), (Lines{"P0000001.J6I", "旧名[P0000001.J6I]", "新名[971123-001.j6i]",
                                   "コピーエラー"}));
    EXPECT_EQ(summary.failed, 1);
    EXPECT_TRUE(Converted().empty());
    EXPECT_EQ(SourceFiles(), Lines{"P0000001.J6I"});
}

TEST_F(RunDriverTest, AnIndexWhoseImageCannotBeDeletedEndsThereWhileCopiesCommitInGroups) {
    request_.options = {8, true};
    for (const char* name : {"A.J6I", "B.J6I", "C.J6I"})
        test::WriteJ6iFile(Source(name));
    // B.J6I is made read-only, and the expected log shows its deletion failing.
    test::SetPermissionBits(Source("B.J6I"), 0444);
    test::RelFixture index;
    index.records = {test::SingleImage("A"), test::SingleImage("B"), test::SingleImage("C")};
    test::WriteRelFile(Source("INDEX.REL"), index);
    request_.files.push_back({"INDEX.REL", true});
    AddJ6i("P0000009.J6I");

    const RunSummary summary = Run();
    // A is copied and deleted, and B is copied but not deleted, so the index stops before C. Those
    // two copies still stay in the destination, and the next selected file runs as usual.
    EXPECT_EQ(
        log_.lines(),
        (Lines{"INDEX.REL", "旧名[A.J6I]", "新名[971123-001.j6i]", "削除[" + Source("A.J6I") + "]",
               "旧名[B.J6I]", "新名[971123-002.j6i]", "削除[" + Source("B.J6I") + "]", "削除失敗",
               "P0000009.J6I", "旧名[P0000009.J6I]", "新名[971123-009.j6i]",
               "削除[" + Source("P0000009.J6I") + "]"}));
    EXPECT_EQ(Converted(), (Lines{"971123-001.j6i", "971123-002.j6i", "971123-009.j6i"}));
    // C and the index itself are never deleted, because the index ended at B.
    EXPECT_EQ(SourceFiles(), (Lines{"B.J6I", "C.J6I", "INDEX.REL"}));
    // The index counts as the one failure, and P0000009.J6I as the one conversion.
    EXPECT_EQ(summary.failed, 1);
    EXPECT_EQ(summary.converted, 1);
}

class RecordingObserver : public RunObserver {
public:
    void FileStarted(const FileProgress& progress) override {
        events.push_back("start " + Describe(progress));
        // The event is recorded before the hook runs, so a stop requested in the hook still
        // follows this file's start event.
        if (onStart) onStart(progress);
    }
    void FileFinished(const FileProgress& progress, const FileResult& result) override {
        // Records the result code, with " stopped" added when the file was cut short.
        events.push_back("end " + Describe(progress) + " " + std::to_string(result.code) +
                         (result.outcome == FileOutcome::Stopped ? " stopped" : ""));
    }
    static std::string Describe(const FileProgress& progress) {
        return std::to_string(progress.number) + "/" + std::to_string(progress.count) + " " +
               progress.name;
    }
    Lines events;
    std::function<void(const FileProgress&)> onStart;
};

TEST_F(RunDriverTest, AStopRequestEndsTheRunBetweenFilesWithEverythingCommitted) {
    request_.options.deleteSource = true;
    AddJ6i("P0000001.J6I");
    request_.files.push_back({"absent.J6I", true});
    AddJ6i("P0000003.J6I");
    std::stop_source stop;
    RecordingObserver observer;
    // progress.number starts at 1, so 2 is absent.J6I, the second selected file.
    observer.onStart = [&stop](const FileProgress& progress) {
        if (progress.number == 2) stop.request_stop();
    };
    const RunSummary summary = RunConversion(request_, log_, &observer, stop.get_token());

    EXPECT_TRUE(summary.stopped);
    EXPECT_EQ(summary.finished, 2u);
    EXPECT_EQ(summary.selected, 3u);
    // The second file still runs to its end and the third never starts. File 1's end is reported
    // only after file 2 has started.
    EXPECT_EQ(observer.events, (Lines{"start 1/3 P0000001.J6I", "start 2/3 absent.J6I",
                                      "end 1/3 P0000001.J6I 0", "end 2/3 absent.J6I 1"}));
    EXPECT_EQ(log_.lines().back(), "ファィルオープンエラー");
    EXPECT_EQ(Converted(), Lines{"971123-001.j6i"});
    // File 1's source was deleted after its copy; P0000003.J6I was never touched.
    EXPECT_EQ(SourceFiles(), Lines{"P0000003.J6I"});
}

TEST_F(RunDriverTest, AStopRequestEndsAnIndexBetweenItsImages) {
    for (const char* name : {"A.J6I", "B.J6I", "C.J6I"})
        test::WriteJ6iFile(Source(name));
    test::RelFixture index;
    index.records = {test::SingleImage("A"), test::SingleImage("B"), test::SingleImage("C")};
    test::WriteRelFile(Source("INDEX.REL"), index);
    request_.files.push_back({"INDEX.REL", true});
    AddJ6i("P0000009.J6I");

    std::stop_source stop;
    const ScopedFaultInjection faults({.afterCopyPiece =
                                           [&stop](const std::string& path) {
                                               // Requests the stop while B.J6I is being copied.
                                               if (FileNamePart(path) == "B.J6I")
                                                   stop.request_stop();
                                           },
                                       .flushError = {}});
    RecordingObserver observer;
    const RunSummary summary = RunConversion(request_, log_, &observer, stop.get_token());

    EXPECT_TRUE(summary.stopped);
    EXPECT_EQ(summary.finished, 0u);
    // The count is 2 (the index and P0000009.J6I), and the index ends with code 5, marked stopped.
    // It does not count as finished, and P0000009.J6I never starts.
    EXPECT_EQ(observer.events, (Lines{"start 1/2 INDEX.REL", "end 1/2 INDEX.REL 5 stopped"}));
    // B's copy still completes; C is never copied.
    EXPECT_EQ(Converted(), (Lines{"971123-001.j6i", "971123-002.j6i"}));
    EXPECT_EQ(log_.lines().back(), "新名[971123-002.j6i]");
}

// The images an index lists, selected beside it in either order, are converted through the index
// alone: each once, numbered by its place there, with or without deletion of the sources.
struct ListedImagesCase {
    const char* name;
    bool indexFirst;
    bool deleteSource;
};

class ListedImagesTest : public RunDriverTest,
                         public testing::WithParamInterface<ListedImagesCase> {};

TEST_P(ListedImagesTest, AreConvertedOnlyThroughTheirIndex) {
    request_.options.deleteSource = GetParam().deleteSource;
    test::RelFixture index;
    // A single image takes 001, and the two images of the group take 002-001 and 002-002, each
    // numbered by its place in the index rather than by its file name.
    index.records = {test::SingleImage("P0000001"), test::Group({"P0000002", "p0000003"})};
    test::WriteRelFile(Source("INDEX.REL"), index);
    if (GetParam().indexFirst) request_.files.push_back({"INDEX.REL", true});
    for (const char* name : {"P0000001.J6I", "P0000002.J6I", "P0000003.J6I", "P0000009.J6I"})
        AddJ6i(name);
    if (!GetParam().indexFirst) request_.files.push_back({"INDEX.REL", true});

    RecordingObserver observer;
    const RunSummary summary = RunConversion(request_, log_, &observer);
    EXPECT_EQ(Converted(), (Lines{"971123-001.j6i", "971123-002-001.j6i", "971123-002-002.j6i",
                                  "971123-009.j6i"}));
    // The three listed images drop out of the selection, leaving the index and P0000009.J6I.
    EXPECT_EQ(summary.selected, 2u);
    EXPECT_EQ(summary.converted, 2);
    EXPECT_EQ(summary.failed, 0);
    const Lines started = GetParam().indexFirst
                              ? Lines{"start 1/2 INDEX.REL", "start 2/2 P0000009.J6I"}
                              : Lines{"start 1/2 P0000009.J6I", "start 2/2 INDEX.REL"};
    Lines events = observer.events;
    // Only the start events are compared here; they show which files the run counts and in what
    // order.
    std::erase_if(events, [](const std::string& event) { return event.starts_with("end"); });
    EXPECT_EQ(events, started);
    EXPECT_EQ(SourceFiles(), GetParam().deleteSource
                                 ? Lines{"INDEX.REL"}
                                 : (Lines{"INDEX.REL", "P0000001.J6I", "P0000002.J6I",
                                          "P0000003.J6I", "P0000009.J6I"}));
}

INSTANTIATE_TEST_SUITE_P(Cases, ListedImagesTest,
                         testing::Values(ListedImagesCase{"IndexFirst", true, false},
                                         ListedImagesCase{"ImagesFirst", false, false},
                                         ListedImagesCase{"IndexFirstMoving", true, true},
                                         ListedImagesCase{"ImagesFirstMoving", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The index takes the one file its lookup finds; another spelling of the name is another file,
// converted alone.
TEST_F(RunDriverTest, OnlyTheFileTheIndexFindsIsLeftToTheIndex) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows' file systems take names that differ only in letter case for one";
#endif
    test::RelFixture index;
    // The record's spelling matches P0000007.J6I exactly, so that is the file the index takes.
    index.records = {test::SingleImage("P0000007")};
    test::WriteRelFile(Source("INDEX.REL"), index);
    request_.files.push_back({"INDEX.REL", true});
    AddJ6i("P0000007.J6I");
    AddJ6i("p0000007.j6i");

    const RunSummary summary = Run();
    EXPECT_EQ(log_.lines(), (Lines{"INDEX.REL", "旧名[P0000007.J6I]", "新名[971123-001.j6i]",
                                   "p0000007.j6i", "旧名[p0000007.j6i]", "新名[971123-007.j6i]"}));
    EXPECT_EQ(summary.selected, 2u);
}

// What the index's walk does not reach is converted alone: the images of a file that is no index
// at all, and an image that lies in another folder than the index.
TEST_F(RunDriverTest, ImagesTheIndexDoesNotReachAreConvertedAlone) {
    // Six hundred zero bytes do not parse as an index, so this file converts nothing, and
    // P0000001.J6I, selected beside it, converts alone.
    test::WriteFileBytes(Source("BROKEN.REL"), test::Bytes(600, 0));
    request_.files.push_back({"BROKEN.REL", true});
    AddJ6i("P0000001.J6I");
    const std::string other = folder_.MakeFolder("card/101");
    test::RelFixture index;
    index.records = {test::SingleImage("P0000002")};
    test::WriteRelFile(other + "/INDEX.REL", index);
    test::WriteJ6iFile(other + "/P0000002.J6I");
    // The third field gives this entry its own folder, so this index is read in card/101 and
    // reaches only the image there.
    request_.files.push_back({"INDEX.REL", true, other});
    AddJ6i("P0000002.J6I");

    const RunSummary summary = Run();
    EXPECT_EQ(summary.selected, 4u);
    // Four selected files: the broken index, P0000001.J6I, the index in card/101 and card's
    // P0000002.J6I. P0000001.J6I comes first in the list and takes 001. The index's image is first
    // in its index, meets 001 already taken and gets 001-001. Card's P0000002.J6I, which the index
    // does not reach, takes 002.
    EXPECT_EQ(Converted(), (Lines{"971123-001-001.j6i", "971123-001.j6i", "971123-002.j6i"}));
}

}  // namespace
}  // namespace kadoro
