// SPDX-License-Identifier: GPL-3.0-or-later
// kadoro-cli convert on whole cards: indexes beside their images, folders below the source, and
// a destination that is not there yet or is no place for the copies.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "cli/cli_runner.h"
#include "support/fixture_files.h"
#include "support/j6i_fixture.h"
#include "support/rel_fixture.h"
#include "support/temp_folder.h"

namespace kadoro {
namespace {

using Lines = std::vector<std::string>;

// Substring test, so a check can pin one fragment of a message rather than all of it; an empty
// part always matches.
bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// A folder of images, three of which an index lists: one alone, two in a group.
void WriteIndexedFolder(const std::string& folder) {
    // P0000009 is written but left out of the index below, so each run has one image that is
    // converted on its own, outside any index.
    for (const char* name : {"P0000001.J6I", "P0000002.J6I", "P0000003.J6I", "P0000009.J6I"})
        test::WriteJ6iFile(folder + "/" + name);
    test::RelFixture index;
    // The first record holds one image and the second a group of two, which is why the expected
    // names are 001 for the single image and 002-001 and 002-002 for the group.
    index.records = {test::SingleImage("P0000001"), test::Group({"P0000002", "P0000003"})};
    test::WriteRelFile(folder + "/INDEX.REL", index);
}

// One way of pointing convert at the indexed folder, named so that each instance reads as its own
// test.
struct IndexCase {
    const char* name;
    // When the list is not empty, the names go after the source and destination and INDEX.REL
    // comes last, after the images it lists.
    std::vector<std::string> files;  // named after the folders; none: the whole folder
    // When set, --delete is passed and the card must lose its converted files.
    bool deleteSource;
    friend void PrintTo(const IndexCase& c, std::ostream* os) { *os << c.name; }
};

class EachPhotographOnceTest : public testing::TestWithParam<IndexCase> {
protected:
    test::TempFolder folder_;
};

// Whether the whole folder is converted or every file is named, each image listed in the index
// must be converted once, through the index, and never a second time as a file on its own.
TEST_P(EachPhotographOnceTest, AnIndexedImageIsConvertedThroughItsIndexOnly) {
    const std::string card = folder_.MakeFolder("card");
    const std::string out = folder_.MakeFolder("out");
    WriteIndexedFolder(card);
    // Scheme 8 gives names that start with the shot date, 971123 for the default fixture, followed
    // by the index numbers.
    std::vector<std::string> arguments = {"convert", "--scheme=8"};
    if (GetParam().deleteSource) arguments.push_back("--delete");
    arguments.push_back(card);
    arguments.push_back(out);
    arguments.insert(arguments.end(), GetParam().files.begin(), GetParam().files.end());

    const auto result = test::RunCli(arguments);
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    // Four copies: one single image, two from the group, and the image that is not indexed.
    // INDEX.REL itself does not appear among them.
    EXPECT_EQ(test::FolderEntries(out), (Lines{"971123-001.j6i", "971123-002-001.j6i",
                                               "971123-002-002.j6i", "971123-009.j6i"}));
    // The card starts with five entries, the four images and INDEX.REL. With --delete only one of
    // them is left.
    EXPECT_EQ(test::FolderEntries(card).size(), GetParam().deleteSource ? 1u : 5u);
    const Lines log = result.outLines();
    // P0000002 is both in the index and, in the named cases, listed as a file. A single "旧名" line
    // for it shows it was converted only once.
    EXPECT_EQ(std::count(log.begin(), log.end(), "旧名[P0000002.J6I]"), 1);
}

// The lambda turns each case's name into the test name, so a failure says which way of running
// failed.
INSTANTIATE_TEST_SUITE_P(Cases, EachPhotographOnceTest,
                         testing::Values(IndexCase{"WholeFolder", {}, false},
                                         IndexCase{"WholeFolderMoved", {}, true},
                                         IndexCase{"ImagesNamedBeforeTheIndex",
                                                   {"P0000001.J6I", "P0000002.J6I", "P0000003.J6I",
                                                    "P0000009.J6I", "INDEX.REL"},
                                                   false},
                                         IndexCase{"ImagesNamedBeforeTheIndexMoved",
                                                   {"P0000001.J6I", "P0000002.J6I", "P0000003.J6I",
                                                    "P0000009.J6I", "INDEX.REL"},
                                                   true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A card as cameras since 1998 write it: DCIM/100XXXXX/, DCIM/101XXXXX/, an index in one of them.
class CardTest : public testing::Test {
protected:
    // out_ is only a path that has not been made, so tests can check whether convert makes it
    // (recursive run) or leaves it absent (nothing to convert).
    CardTest() : card_(folder_.MakeFolder("card")), out_(folder_.Join("out")) {
        test::MakeFolders(card_ + "/DCIM/100ABCDE");
        test::MakeFolders(card_ + "/DCIM/101ABCDE");
        // .trash holds P0000004, and the recursive run's expected log never mentions it, so that
        // folder must be passed over.
        test::MakeFolders(card_ + "/.trash/100ABCDE");
        WriteIndexedFolder(card_ + "/DCIM/100ABCDE");
        test::J6iFixture later;
        // This date differs from the default one, and the recursive log expects this file's new
        // name to begin with 980102.
        later.date = {0x98, 0x01, 0x02, 0x03, 0x04, 0x05};
        test::WriteJ6iFile(card_ + "/DCIM/101ABCDE/p0000001.j6i", later);
        // This has the same name and default date as the P0000009 in 100ABCDE. Both go to one
        // destination, so the log expects the second to become 971123-009-001.j6i instead of
        // overwriting the first.
        test::WriteJ6iFile(card_ + "/DCIM/101ABCDE/P0000009.J6I");
        test::WriteJ6iFile(card_ + "/.trash/100ABCDE/P0000004.J6I");
    }

    test::TempFolder folder_;
    std::string card_;
    std::string out_;
};

// Expected log order: 100ABCDE before 101ABCDE. In each folder, the index and the images it lists
// come first, then the files on their own. Each file gets a line with its name and then an old and
// new name pair.
TEST_F(CardTest, RecursiveConvertsEveryFolderInNameOrderIntoOneDestination) {
    const auto result = test::RunCli({"convert", "-r", "--scheme", "8", card_, out_});
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_EQ(
        result.outLines(),
        (Lines{"INDEX.REL", "旧名[P0000001.J6I]", "新名[971123-001.j6i]", "旧名[P0000002.J6I]",
               "新名[971123-002-001.j6i]", "旧名[P0000003.J6I]", "新名[971123-002-002.j6i]",
               "P0000009.J6I", "旧名[P0000009.J6I]", "新名[971123-009.j6i]", "p0000001.j6i",
               "旧名[p0000001.j6i]", "新名[980102-001.j6i]", "P0000009.J6I", "旧名[P0000009.J6I]",
               "新名[971123-009-001.j6i]", "変換終了しました."}));
    // Six copies in all, four from 100ABCDE and two from 101ABCDE. Nothing comes from .trash.
    EXPECT_EQ(test::FolderEntries(out_).size(), 6u);
    // out_ did not exist before the run, so standard error must say that the destination was made.
    EXPECT_TRUE(Contains(result.err, "made the destination folder")) << result.err;
}

TEST_F(CardTest, AFolderBelowThatCannotBeReadIsReportedAndTheRestConverted) {
    // Root reads any folder, so as root the run drops to an unprivileged user.
    std::vector<std::string> runAs;
    // Runs the program as uid and gid 65534 with no supplementary groups, which are then subject
    // to the permission bits.
    if (::geteuid() == 0) runAs = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
    const std::string locked = card_ + "/DCIM/100ABCDE";
    ::chmod(folder_.path().c_str(), 0777);
    ::chmod(locked.c_str(), 0);
    // -q keeps the summary off standard error, so it holds nothing but the one folder error
    // compared below.
    const auto result = test::RunCli({"convert", "-r", "-q", "--scheme=8", card_, out_}, runAs);
    ::chmod(locked.c_str(), 0755);
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_EQ(result.err,
              "kadoro-cli convert: cannot read folder '" + locked + "': Permission denied\n");
    // The run goes on past the locked folder: the two images in 101ABCDE are still converted, and
    // the exit status is 1, not 0.
    EXPECT_EQ(test::FolderEntries(out_), (Lines{"971123-009.j6i", "980102-001.j6i"}));
}

// The card's top level holds only folders, so without -r there is nothing to convert. Standard
// error must point to --recursive.
TEST_F(CardTest, WithoutRecursiveACardWithFoldersOnlySaysSo) {
    const auto result = test::RunCli({"convert", card_, out_});
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_TRUE(Contains(result.err, "--recursive")) << result.err;
    EXPECT_TRUE(result.out.empty()) << result.out;
    // Nothing to convert, so the missing destination is not made either.
    struct stat facts {};
    // stat failing means the destination path was never created.
    EXPECT_NE(::stat(out_.c_str(), &facts), 0);
}

// One set of arguments convert must refuse before it copies or moves anything.
struct FolderCase {
    const char* name;
    // "SRC" and "DST" stand for the card and the destination; "FILE" for a plain file.
    std::vector<std::string> arguments;
    // The status each refusal must end with: 64, 66 or 73, depending on the case.
    int exitStatus;
    const char* says;  // a part of what standard error says
    friend void PrintTo(const FolderCase& c, std::ostream* os) { *os << c.name; }
};

// Uses the card fixture and adds a FolderCase parameter to it.
class FolderRefusalTest : public CardTest, public testing::WithParamInterface<FolderCase> {};

TEST_P(FolderRefusalTest, ConvertsNothing) {
    // A plain file beside the card, used where a case says FILE.
    const std::string file = folder_.Join("notes.txt");
    test::WriteFileBytes(file, {'x'});
    std::vector<std::string> arguments = {"convert"};
    for (const std::string& word : GetParam().arguments) {
        // "SRC/none" becomes card_ + "/none": substr(3) keeps whatever follows the marker.
        if (word.starts_with("SRC")) {
            arguments.push_back(card_ + word.substr(3));
        } else if (word.starts_with("DST")) {
            arguments.push_back(out_ + word.substr(3));
        } else {
            arguments.push_back(word == "FILE" ? file : word);
        }
    }
    const auto result = test::RunCli(arguments);
    EXPECT_EQ(result.exitStatus, GetParam().exitStatus) << result.err;
    EXPECT_TRUE(Contains(result.err, GetParam().says)) << result.err;
    EXPECT_TRUE(result.out.empty()) << result.out;
    // Only card and notes.txt are in the temporary folder, so no destination was made anywhere.
    EXPECT_EQ(test::FolderEntries(folder_.path()), (Lines{"card", "notes.txt"}));
    // All five entries of 100ABCDE are still there: nothing was moved or deleted.
    EXPECT_EQ(test::FolderEntries(card_ + "/DCIM/100ABCDE").size(), 5u);
}

// "SRC/DCIM/../" resolves to the card itself. A destination inside the source is refused only with
// --recursive, because without it the case is allowed (see the test further down). Naming files
// together with -r is a usage error.
INSTANTIATE_TEST_SUITE_P(
    Cases, FolderRefusalTest,
    testing::Values(
        FolderCase{"SourceMissing", {"SRC/none", "DST"}, 66, "does not exist"},
        FolderCase{"SourceIsAFile", {"FILE", "DST"}, 66, "is not a folder"},
        FolderCase{"DestinationIsAFile", {"SRC", "FILE"}, 73, "is not a folder"},
        FolderCase{"DestinationParentMissing", {"SRC", "DST/more/out"}, 64, "does not exist"},
        FolderCase{"DestinationIsTheSource", {"SRC/DCIM/../", "SRC"}, 64, "source folder itself"},
        FolderCase{"DestinationInsideTheSourceWithRecursive",
                   {"--recursive", "SRC", "SRC/DCIM/out"},
                   64,
                   "inside the source"},
        FolderCase{"FileWithRecursive", {"-r", "SRC", "DST", "P0000001.J6I"}, 64, "usage:"}),
    [](const auto& info) { return std::string(info.param.name); });

// The parent exists but cannot be written, so making the destination fails with status 73, and the
// system's reason is quoted as it is.
TEST_F(CardTest, ADestinationThatCannotBeMadeGivesStatus73WithTheSystemsReason) {
    // Root may write anywhere, so the run drops to an unprivileged user.
    std::vector<std::string> runAs;
    if (::geteuid() == 0) runAs = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
    const std::string locked = folder_.MakeFolder("locked");
    ::chmod(folder_.path().c_str(), 0755);
    ::chmod(locked.c_str(), 0555);
    const auto result = test::RunCli({"convert", "-r", card_, locked + "/out"}, runAs);
    EXPECT_EQ(result.exitStatus, 73);
    EXPECT_EQ(result.err, "kadoro-cli convert: cannot make the destination folder '" + locked +
                              "/out': Permission denied\n");
    // The failed mkdir leaves nothing behind in the read-only folder.
    EXPECT_TRUE(test::FolderEntries(locked).empty());
}

// Without -r, a destination below the source folder is allowed. The default scheme is used here.
TEST_F(CardTest, ADestinationInsideTheSourceIsFineWithoutRecursive) {
    const std::string folder = card_ + "/DCIM/100ABCDE";
    const auto result = test::RunCli({"convert", folder, folder + "/renamed"});
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    // The four images are copied. INDEX.REL is not among the copies.
    EXPECT_EQ(test::FolderEntries(folder + "/renamed").size(), 4u);
}

// A named file that is no camera file is reported and gives status 1, and the other named file is
// still converted.
TEST_F(CardTest, ANamedFileThatIsNoCameraFileIsReportedWithStatus1) {
    const std::string folder = card_ + "/DCIM/101ABCDE";
    test::WriteFileBytes(folder + "/notes.txt", {'x'});
    const auto result =
        test::RunCli({"convert", "--scheme=8", folder, out_, "notes.txt", "P0000009.J6I"});
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_TRUE(Contains(result.err, "'notes.txt' is no camera file")) << result.err;
    // Only P0000009 is copied. The text file yields no copy.
    EXPECT_EQ(test::FolderEntries(out_), Lines{"971123-009.j6i"});
}

}  // namespace
}  // namespace kadoro
