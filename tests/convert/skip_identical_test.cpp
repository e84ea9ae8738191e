// SPDX-License-Identifier: GPL-3.0-or-later
// Runs that take a copy already in the destination, with the source's exact bytes, as done: the
// names compared, what is copied and deleted, the log, and the flushes before any deletion.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "convert/run_driver_fixture.h"
#include "platform/fault_injection.h"
#include "support/fixture_files.h"
#include "support/j6i_fixture.h"
#include "support/rel_fixture.h"

namespace kadoro {
namespace {

using Lines = std::vector<std::string>;
using test::Bytes;

// The source's bytes, and other bytes of the same size and of another size.
enum class Content { Source, SameSizeOther, OtherSize };

// One parameter row of the test below: what the destination holds before the run, the two options,
// the name the log must report, and what the destination must hold afterwards; both maps iterate
// in ascending name order.
struct SkipCase {
    const char* name;
    std::map<std::string, Content> destination;  // what stands there before the run
    bool skipIdentical;
    bool deleteSource;
    const char* newName;                      // the name the log gives the file
    std::map<std::string, Content> expected;  // what stands there after it
    // Lets GoogleTest print a failing case by its name alone rather than dumping the struct.
    friend void PrintTo(const SkipCase& c, std::ostream* os) { *os << c.name; }
};

class SkipIdenticalTest : public RunDriverTest, public testing::WithParamInterface<SkipCase> {
protected:
    // The single source each parameterised case adds; the expected log lines quote this exact
    // name.
    static constexpr const char* kSource = "P0000001.J6I";

    // Read before the run, which may delete the source.
    Bytes ContentBytes(Content content) const {
        // Derived from sourceBytes_, so it is only valid once the test has read the source, and it
        // requires a non-empty source; a source ending in 0x12 gives a SameSizeOther file ending
        // in 0xED (0x12 ^ 0xFF), and OtherSize is one zero byte longer.
        Bytes bytes = sourceBytes_;
        if (content == Content::SameSizeOther) bytes.back() ^= 0xFF;
        if (content == Content::OtherSize) bytes.push_back(0);
        return bytes;
    }
    // Writes each named file into the destination folder before Run, so the run meets copies that
    // already stand there.
    void Populate(const std::map<std::string, Content>& files) {
        for (const auto& [name, content] : files) {
            test::WriteFileBytes(JoinFolderPath(request_.destinationFolder, name),
                                 ContentBytes(content));
        }
    }
    // Checks every expected file's bytes by name, then that Converted() equals exactly those names
    // in the map's ascending order.
    void ExpectDestination(const std::map<std::string, Content>& expected) {
        Lines names;
        for (const auto& [name, content] : expected) {
            names.push_back(name);
            EXPECT_EQ(test::ReadFileBytes(JoinFolderPath(request_.destinationFolder, name)),
                      ContentBytes(content))
                << name;
        }
        EXPECT_EQ(Converted(), names);
    }

    // Filled by the test body before Run, because a run with deleteSource removes the source these
    // bytes come from.
    Bytes sourceBytes_;
};

// The same steps for every SkipCase; only the destination's prior contents and the two options
// differ between cases.
TEST_P(SkipIdenticalTest, TakesOnlyTheSourcesExactBytesUnderAWalkedNameAsItsCopy) {
    const SkipCase& c = GetParam();
    AddJ6i(kSource);
    // Read before Populate, since ContentBytes builds every prepared file from these bytes.
    sourceBytes_ = test::ReadFileBytes(Source(kSource));
    Populate(c.destination);
    request_.options.skipIdentical = c.skipIdentical;
    request_.options.deleteSource = c.deleteSource;

    const RunSummary summary = Run();
    // The log names the source, its old name and the name taken: the existing identical file's
    // name or the next free suffix.
    Lines expectedLog = {kSource, "旧名[P0000001.J6I]", std::string("新名[") + c.newName + "]"};
    // The deletion line appears whenever deleteSource is set, including when an existing copy was
    // taken and nothing was written.
    if (c.deleteSource) expectedLog.push_back("削除[" + Source(kSource) + "]");
    EXPECT_EQ(log_.lines(), expectedLog);
    // Taking an existing identical copy still counts as one converted file.
    EXPECT_EQ(summary.converted, 1);
    EXPECT_EQ(SourceFiles(), c.deleteSource ? Lines{} : Lines{kSource});
    ExpectDestination(c.expected);
}

// Example: in IdenticalUnderASuffixedName the base name has another size and -001 differs only in
// its last byte, so neither matches; -002 holds the exact bytes and is taken. Equal size alone is
// not enough, and with skipIdentical off an exact copy under the base name still gets a new -001.
INSTANTIATE_TEST_SUITE_P(Cases, SkipIdenticalTest,
                         testing::Values(SkipCase{"IdenticalUnderTheBaseName",
                                                  {{"971123-001.j6i", Content::Source}},
                                                  true,
                                                  false,
                                                  "971123-001.j6i",
                                                  {{"971123-001.j6i", Content::Source}}},
                                         SkipCase{"IdenticalUnderASuffixedName",
                                                  {{"971123-001.j6i", Content::OtherSize},
                                                   {"971123-001-001.j6i", Content::SameSizeOther},
                                                   {"971123-001-002.j6i", Content::Source}},
                                                  true,
                                                  false,
                                                  "971123-001-002.j6i",
                                                  {{"971123-001.j6i", Content::OtherSize},
                                                   {"971123-001-001.j6i", Content::SameSizeOther},
                                                   {"971123-001-002.j6i", Content::Source}}},
                                         SkipCase{"SameSizeOtherBytesIsCopiedToTheNextSuffix",
                                                  {{"971123-001.j6i", Content::SameSizeOther}},
                                                  true,
                                                  false,
                                                  "971123-001-001.j6i",
                                                  {{"971123-001.j6i", Content::SameSizeOther},
                                                   {"971123-001-001.j6i", Content::Source}}},
                                         SkipCase{"IdenticalWithDeleteLeavesOneCopyAndNoSource",
                                                  {{"971123-001.j6i", Content::Source}},
                                                  true,
                                                  true,
                                                  "971123-001.j6i",
                                                  {{"971123-001.j6i", Content::Source}}},
                                         SkipCase{"NoIdenticalCopyWithDeleteMovesAsUsual",
                                                  {{"971123-001.j6i", Content::OtherSize}},
                                                  true,
                                                  true,
                                                  "971123-001-001.j6i",
                                                  {{"971123-001.j6i", Content::OtherSize},
                                                   {"971123-001-001.j6i", Content::Source}}},
                                         SkipCase{"WithoutTheOptionADuplicateIsMade",
                                                  {{"971123-001.j6i", Content::Source}},
                                                  false,
                                                  true,
                                                  "971123-001-001.j6i",
                                                  {{"971123-001.j6i", Content::Source},
                                                   {"971123-001-001.j6i", Content::Source}}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Turns on both skipIdentical and deleteSource for every test of this fixture, which is the
// combination that can delete a source against an existing copy.
class SkipIdenticalRunTest : public RunDriverTest {
protected:
    SkipIdenticalRunTest() {
        request_.options.skipIdentical = true;
        request_.options.deleteSource = true;
    }
};

TEST_F(SkipIdenticalRunTest, AnIndexStepsOverImagesAlreadyInTheDestination) {
    // Four images of other bytes each; the first two were copied by a move that was stopped
    // before it deleted their sources.
    const Lines images = {"P0000001.J6I", "P0000002.J6I", "P0000003.J6I", "P0000004.J6I"};
    test::RelFixture index;
    // totalSize 4096 + i gives each image a different size, so no image's bytes can match another
    // image's copy.
    for (std::size_t i = 0; i < images.size(); ++i) {
        test::J6iFixture fixture;
        fixture.totalSize = 4096 + i;
        test::WriteJ6iFile(Source(images[i]), fixture);
        // The index lists each image by its first eight characters, without the extension.
        index.records.push_back(test::SingleImage(images[i].substr(0, 8)));
    }
    test::WriteRelFile(Source("INDEX.REL"), index);
    request_.files.push_back({"INDEX.REL", true});
    std::map<std::string, Bytes> expected;
    for (std::size_t i = 0; i < images.size(); ++i) {
        // For i = 0 this yields "971123-001.j6i"; the "00" prefix only fits single-digit indices,
        // which four images satisfy.
        const std::string name = "971123-00" + std::to_string(i + 1) + ".j6i";
        expected[name] = test::ReadFileBytes(Source(images[i]));
        // Only the first two images get a prepared copy, standing for the ones copied before the
        // move stopped.
        if (i < 2)
            test::WriteFileBytes(JoinFolderPath(request_.destinationFolder, name), expected[name]);
    }

    const RunSummary summary = Run();
    // The index run counts as one converted entry, however many images it lists.
    EXPECT_EQ(summary.converted, 1);
    EXPECT_EQ(summary.failed, 0);
    Lines log = {"INDEX.REL"};
    // Every image, including the two already in the destination, logs its unsuffixed name and a
    // deletion, so no duplicate is made.
    for (std::size_t i = 0; i < images.size(); ++i) {
        log.push_back("旧名[" + images[i] + "]");
        log.push_back("新名[971123-00" + std::to_string(i + 1) + ".j6i]");
        log.push_back("削除[" + Source(images[i]) + "]");
    }
    EXPECT_EQ(log_.lines(), log);
    // Every image source is gone, while the index file itself stays.
    EXPECT_EQ(SourceFiles(), Lines{"INDEX.REL"});
    Lines names;
    for (const auto& [name, bytes] : expected) {
        names.push_back(name);
        EXPECT_EQ(test::ReadFileBytes(JoinFolderPath(request_.destinationFolder, name)), bytes)
            << name;
    }
    EXPECT_EQ(Converted(), names);
}

TEST_F(SkipIdenticalRunTest, AnIndexGoesOnPastImagesThatTheInterruptedMoveTookAway) {
    // The interrupted move took P0000001 away (its copy stands in the destination, its source is
    // gone) and copied P0000002 without deleting its source; P0000003 was not reached.
    const Lines images = {"P0000001.J6I", "P0000002.J6I", "P0000003.J6I"};
    test::RelFixture index;
    for (std::size_t i = 0; i < images.size(); ++i) {
        test::J6iFixture fixture;
        fixture.totalSize = 4096 + i;
        test::WriteJ6iFile(Source(images[i]), fixture);
        index.records.push_back(test::SingleImage(images[i].substr(0, 8)));
        // The first two images get their exact bytes in the destination, as the interrupted move
        // left them.
        if (i < 2) {
            const std::string name = "971123-00" + std::to_string(i + 1) + ".j6i";
            test::WriteFileBytes(JoinFolderPath(request_.destinationFolder, name),
                                 test::ReadFileBytes(Source(images[i])));
        }
    }
    // Only P0000001's source is removed; P0000002 keeps both its source and its copy.
    std::filesystem::remove(Source(images[0]));
    test::WriteRelFile(Source("INDEX.REL"), index);
    request_.files.push_back({"INDEX.REL", true});

    // The gone image is looked for under its listed name.
    Run();
    // The missing image is logged under the index's listed name with a lower-case extension, gets
    // an open error, and the walk goes on to P0000002 and P0000003.
    EXPECT_EQ(log_.lines(), (Lines{"INDEX.REL", "旧名[P0000001.j6i]", "ファィルオープンエラー",
                                   "旧名[P0000002.J6I]", "新名[971123-002.j6i]",
                                   "削除[" + Source(images[1]) + "]", "旧名[P0000003.J6I]",
                                   "新名[971123-003.j6i]", "削除[" + Source(images[2]) + "]"}));
    EXPECT_EQ(SourceFiles(), Lines{"INDEX.REL"});
    EXPECT_EQ(Converted(), (Lines{"971123-001.j6i", "971123-002.j6i", "971123-003.j6i"}));

    // Without the option, a missing image still ends the index's walk.
    request_.options.skipIdentical = false;
    // P0000003 is written again so that an image after the missing one exists, showing that the
    // walk without the option stops before reaching it.
    test::WriteJ6iFile(Source(images[2]));
    Run();
    EXPECT_EQ(log_.lines(), (Lines{"INDEX.REL", "旧名[P0000001.j6i]", "ファィルオープンエラー"}));
}

TEST_F(SkipIdenticalRunTest, ASourceUnderItsOwnNewNameIsNoCopyOfItself) {
    // Converting inside one folder: the file already bears its new name. Taking it for its own
    // copy would delete the only one; it is copied to the next suffix as without the option.
    request_.destinationFolder = request_.sourceFolder;
    AddJ6i("971123-001.j6i");
    const Bytes bytes = test::ReadFileBytes(Source("971123-001.j6i"));
    Run();
    // Entry 2 of the log is the new-name line, after the source's name and its old name.
    EXPECT_EQ(log_.lines()[2], "新名[971123-001-001.j6i]");
    // Only the suffixed copy remains, because deleteSource removed the original once it was
    // copied.
    EXPECT_EQ(SourceFiles(), Lines{"971123-001-001.j6i"});
    EXPECT_EQ(test::ReadFileBytes(Source("971123-001-001.j6i")), bytes);
}

TEST_F(SkipIdenticalRunTest, APreviewShowsTheExistingNameAndTouchesNothing) {
    AddJ6i("P0000001.J6I");
    AddJ6i("P0000002.J6I");
    const std::string existing = JoinFolderPath(request_.destinationFolder, "971123-001.j6i");
    test::WriteFileBytes(existing, test::ReadFileBytes(Source("P0000001.J6I")));
    // With dryRun the log shows what a real run would do, but the file system must not change.
    request_.options.dryRun = true;

    const RunSummary summary = Run();
    // The preview reports P0000001 under the existing copy's name and the deletions, exactly as a
    // real run would log them.
    EXPECT_EQ(log_.lines(),
              (Lines{"P0000001.J6I", "旧名[P0000001.J6I]", "新名[971123-001.j6i]",
                     "削除[" + Source("P0000001.J6I") + "]", "P0000002.J6I", "旧名[P0000002.J6I]",
                     "新名[971123-002.j6i]", "削除[" + Source("P0000002.J6I") + "]"}));
    EXPECT_EQ(summary.failed, 0);
    // Both sources remain, and the destination holds only the prepared file; P0000002 was not
    // copied.
    EXPECT_EQ(SourceFiles(), (Lines{"P0000001.J6I", "P0000002.J6I"}));
    EXPECT_EQ(Converted(), Lines{"971123-001.j6i"});
}

TEST_F(SkipIdenticalRunTest, AReadOnlySourceKeepsItsExistingCopyAndStays) {
    AddJ6i("P0000001.J6I");
    test::WriteFileBytes(JoinFolderPath(request_.destinationFolder, "971123-001.j6i"),
                         test::ReadFileBytes(Source("P0000001.J6I")));
    // The source is made read-only so that deleting it fails after the existing copy has been
    // taken.
    test::SetPermissionBits(Source("P0000001.J6I"), 0444);

    const RunSummary summary = Run();
    // The deletion attempt is logged, followed by its failure line.
    EXPECT_EQ(log_.lines(), (Lines{"P0000001.J6I", "旧名[P0000001.J6I]", "新名[971123-001.j6i]",
                                   "削除[" + Source("P0000001.J6I") + "]", "削除失敗"}));
    // The failed deletion counts as one failure; the source stays and the existing copy is left
    // untouched.
    EXPECT_EQ(summary.failed, 1);
    EXPECT_EQ(SourceFiles(), Lines{"P0000001.J6I"});
    EXPECT_EQ(Converted(), Lines{"971123-001.j6i"});
}

// Runs the same test once per FlushTarget, injecting a failure into that flush only.
class SkipIdenticalFlushTest : public SkipIdenticalRunTest,
                               public testing::WithParamInterface<FlushTarget> {};

TEST_P(SkipIdenticalFlushTest, ASourceStaysUnlessTheExistingCopyAndItsNameWereFlushed) {
    AddJ6i("P0000001.J6I");
    test::WriteFileBytes(JoinFolderPath(request_.destinationFolder, "971123-001.j6i"),
                         test::ReadFileBytes(Source("P0000001.J6I")));
    std::vector<FlushTarget> flushes;
    {
        // Records every flush the run asks for and returns EIO only for the target under test, so
        // the order of flushes up to the failure can be checked.
        const ScopedFaultInjection faults(
            {.afterCopyPiece = {}, .flushError = [&flushes](FlushTarget target) {
                 flushes.push_back(target);
                 return target == GetParam() ? EIO : 0;
             }});
        const RunSummary summary = Run();
        EXPECT_EQ(summary.failed, 1);
    }
    // The file first, then its folder; a failure of either stops there.
    const std::vector<FlushTarget> expectedFlushes =
        GetParam() == FlushTarget::File ? std::vector{FlushTarget::File}
                                        : std::vector{FlushTarget::File, FlushTarget::Folder};
    EXPECT_EQ(flushes, expectedFlushes);
    // The run stops with a copy error after the new-name line, and no deletion line follows.
    EXPECT_EQ(log_.lines(), (Lines{"P0000001.J6I", "旧名[P0000001.J6I]", "新名[971123-001.j6i]",
                                   "コピーエラー"}));
    // The source survives because the existing copy and its folder entry were not confirmed
    // flushed.
    EXPECT_EQ(SourceFiles(), Lines{"P0000001.J6I"});
    EXPECT_EQ(Converted(), Lines{"971123-001.j6i"});
}

INSTANTIATE_TEST_SUITE_P(Flushes, SkipIdenticalFlushTest,
                         testing::Values(FlushTarget::File, FlushTarget::Folder),
                         [](const auto& info) {
                             // Gives the two instantiations readable test names.
                             return info.param == FlushTarget::File ? "File" : "Folder";
                         });

}  // namespace
}  // namespace kadoro
