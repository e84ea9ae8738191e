// SPDX-License-Identifier: GPL-3.0-or-later
// kadoro-cli convert, run as a user runs it, on generated folders.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include "cli/cli_runner.h"
#include "support/fixture_files.h"
#include "support/j6i_fixture.h"
#include "support/temp_folder.h"

namespace kadoro {
namespace {

using Lines = std::vector<std::string>;

// Standard error without its closing summary, whose last words, the run's time, vary; the
// summary's counts up to there must be summaryStart.
std::string BeforeSummary(const std::string& err, const std::string& summaryStart) {
    // rfind takes the last summary line, so earlier lines with the same prefix stay in the result.
    // For "kadoro-cli convert: dry run, ...\nkadoro-cli convert: dry run: 2 files ..., in 0.02
    // s\n", the result is the first line with its line feed.
    const auto at = err.rfind("kadoro-cli convert: " + summaryStart);
    EXPECT_NE(at, std::string::npos) << err;
    // Without a summary, all of err comes back, so the caller's comparison fails too and shows it.
    if (at == std::string::npos) return err;
    EXPECT_TRUE(err.ends_with(" s\n")) << err;
    return err.substr(0, at);
}

class ConvertCommandTest : public testing::Test {
protected:
    // The source holds two camera files, plus a hidden one, a text file and a folder named like a
    // camera file; the tests below count and convert only the two visible files.
    ConvertCommandTest()
        : source_(folder_.MakeFolder("card")), destination_(folder_.MakeFolder("out")) {
        test::WriteJ6iFile(source_ + "/P0000002.J6I");
        test::J6iFixture older;
        // These six bytes, 01 to 06, appear in the scheme 3 name as 2001-02-03 0405, while the
        // default fixture gives 1997-11-23 1405.
        older.date = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06};
        test::WriteJ6iFile(source_ + "/p0000001.j6i", older);
        test::WriteJ6iFile(source_ + "/.hidden.J6I");
        test::WriteFileBytes(source_ + "/notes.txt", {'x'});
        folder_.MakeFolder("card/sub.J6I");
    }

    test::TempFolder folder_;
    std::string source_;
    std::string destination_;
};

// Name order here ignores case: p0000001.j6i comes before P0000002.J6I, though plain byte order
// would put the uppercase P first. Each file prints its name, old name and new name, followed by
// one closing line for the run.
TEST_F(ConvertCommandTest, ConvertsEveryListedCameraFileInNameOrder) {
    const auto result = test::RunCli({"convert", "--scheme", "3", source_, destination_});
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_EQ(result.outLines(),
              (Lines{"p0000001.j6i", "旧名[p0000001.j6i]", "新名[2001-02-03 0405 001.j6i]",
                     "P0000002.J6I", "旧名[P0000002.J6I]", "新名[1997-11-23 1405 002.j6i]",
                     "変換終了しました."}));
    // One copy per camera file; the hidden file, the text file and the folder give none.
    EXPECT_EQ(test::FolderEntries(destination_),
              (Lines{"1997-11-23 1405 002.j6i", "2001-02-03 0405 001.j6i"}));
    // Nothing before the summary means no warnings were printed.
    EXPECT_EQ(BeforeSummary(result.err,
                            "2 files converted, 2 copies made, 0 sources deleted, "
                            "0 failed, in "),
              "");
}

// Named files are taken in the order given, not name order, and --scheme=8 is the joined form of
// the option.
TEST_F(ConvertCommandTest, NamedFilesInTheGivenOrderWithDeletion) {
    const auto result = test::RunCli(
        {"convert", "--delete", "--scheme=8", source_, destination_, "P0000002.J6I", "notes.txt"});
    // A named file that is no camera file is left alone, and said to be.
    EXPECT_EQ(result.exitStatus, 1) << result.err;
    EXPECT_NE(result.err.find("'notes.txt' is no camera file"), std::string::npos) << result.err;
    // A deleted source is logged by its full path, and notes.txt is printed with no old or new
    // name after it.
    EXPECT_EQ(result.outLines(),
              (Lines{"P0000002.J6I", "旧名[P0000002.J6I]", "新名[971123-002.j6i]",
                     "削除[" + source_ + "/P0000002.J6I]", "notes.txt", "変換終了しました."}));
    EXPECT_FALSE(std::filesystem::exists(source_ + "/P0000002.J6I"));
    // Only named files are touched: p0000001.j6i, not named, is neither converted nor deleted.
    EXPECT_TRUE(std::filesystem::exists(source_ + "/p0000001.j6i"));
}

TEST_F(ConvertCommandTest, RelativeFoldersAreLoggedAsFullPaths) {
    const auto cwd = std::filesystem::current_path();
    // The working directory changes only around the run and is restored before any check, so a
    // failing check leaves it as it was.
    std::filesystem::current_path(folder_.path());
    const auto result = test::RunCli({"convert", "--delete", "card/", "./out", "P0000002.J6I"});
    std::filesystem::current_path(cwd);
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_EQ(result.outLines().at(3), "削除[" + source_ + "/P0000002.J6I]");
}

TEST_F(ConvertCommandTest, AnyFailedFileGivesStatus1) {
    // Fifty zero bytes with a .J6I name cannot be read; broken.J6I sorts before the others, so its
    // lines come first.
    test::WriteFileBytes(source_ + "/broken.J6I", test::Bytes(50, 0));
    const auto result = test::RunCli({"convert", source_, destination_});
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_EQ(result.outLines().at(1), "旧名[broken.J6I]");
    EXPECT_EQ(result.outLines().at(2), "ファィル読み込みエラー");
    EXPECT_EQ(result.outLines().back(), "変換終了しました.");
    // One failed file does not stop the others from being converted.
    EXPECT_EQ(test::FolderEntries(destination_).size(), 2u) << "the other files are converted";
}

TEST_F(ConvertCommandTest, UnwritableDestinationIsACopyErrorForEachFile) {
    // Root may write anywhere, so the run drops to an unprivileged user.
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to switch users";
    ::chmod(folder_.path().c_str(), 0755);
    const auto result =
        test::RunCli({"convert", source_, destination_},
                     {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"});
    EXPECT_EQ(result.exitStatus, 1) << result.err;
    // With no --scheme, the names take a "DC-2 " prefix, unlike scheme 3. Each failed copy prints
    // コピーエラー, and the run goes on to the next file.
    EXPECT_EQ(result.outLines(),
              (Lines{"p0000001.j6i", "旧名[p0000001.j6i]", "新名[DC-2 2001-02-03 0405 001.j6i]",
                     "コピーエラー", "P0000002.J6I", "旧名[P0000002.J6I]",
                     "新名[DC-2 1997-11-23 1405 002.j6i]", "コピーエラー", "変換終了しました."}));
    EXPECT_TRUE(test::FolderEntries(destination_).empty());
}

TEST_F(ConvertCommandTest, UnreadableSourceFolderGivesStatus66WithoutTheClosingLine) {
    // Root reads any folder, so as root the run drops to an unprivileged user.
    std::vector<std::string> runAs;
    // A normal user is already denied by mode 0; root reads any folder, so it must drop to 65534.
    if (::geteuid() == 0) runAs = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
    ::chmod(folder_.path().c_str(), 0755);
    ::chmod(source_.c_str(), 0);
    // Mode 0 is undone straight after the run, before any check, so the folder can still be listed
    // and removed whichever check fails.
    const auto result = test::RunCli({"convert", source_, destination_}, runAs);
    ::chmod(source_.c_str(), 0755);
    EXPECT_EQ(result.exitStatus, 66);
    // All of stderr is this one line, with no summary, unlike runs that reach the files.
    EXPECT_EQ(result.err, "kadoro-cli convert: cannot read source folder '" + source_ +
                              "': Permission denied\n");
    // Not even the closing line is printed, because listing the source failed before any file.
    EXPECT_TRUE(result.out.empty()) << result.out;
    EXPECT_TRUE(test::FolderEntries(destination_).empty());
}

// How a stop in the middle of a run commits and logs what it copied is tested on the run itself;
// here the signal comes before the first file, which the program must honour as well.
TEST_F(ConvertCommandTest, CtrlCStopsWithStatus130AndSaysHowFarItGot) {
    // Taken before the run, to show afterwards that --delete removed nothing.
    const Lines sources = test::FolderEntries(source_);
    const auto result =
        test::RunCli({"convert", "--delete", source_, destination_}, {}, /*interruptAtStart=*/true);

    EXPECT_EQ(result.exitStatus, 130);
    // "0 of 2 files": the hidden file, the text file and the folder are not counted among those to
    // convert.
    EXPECT_EQ(BeforeSummary(result.err,
                            "0 files converted, 0 copies made, 0 sources deleted, "
                            "0 failed, in "),
              "kadoro-cli convert: stopped after 0 of 2 files; every copy made is complete and no "
              "source was deleted without its copy\n");
    // The closing line is still printed after the stop.
    EXPECT_EQ(result.outLines(), Lines{"変換終了しました."});
    EXPECT_TRUE(test::FolderEntries(destination_).empty());
    EXPECT_EQ(test::FolderEntries(source_), sources);
}

TEST_F(ConvertCommandTest, EmptySourceFolderGivesOnlyTheClosingLine) {
    const std::string empty = folder_.MakeFolder("empty");
    const auto result = test::RunCli({"convert", empty, destination_});
    EXPECT_EQ(result.exitStatus, 0);
    // Exactly one line, ending in its line feed.
    EXPECT_EQ(result.out, "変換終了しました.\n");
    EXPECT_EQ(BeforeSummary(result.err,
                            "0 files converted, 0 copies made, 0 sources deleted, "
                            "0 failed, in "),
              "");
}

TEST_F(ConvertCommandTest, DryRunPrintsTheRunsLogAndChangesNothing) {
    // Takes the scheme 3 name of P0000002.J6I ahead of the run, so the dry run must plan a free
    // name for it: 1997-11-23 1405 002-001.j6i.
    test::WriteFileBytes(destination_ + "/1997-11-23 1405 002.j6i", {'x'});
    const Lines sources = test::FolderEntries(source_);
    const Lines destination = test::FolderEntries(destination_);

    const auto result =
        test::RunCli({"convert", "--dry-run", "--delete", "--scheme", "3", source_, destination_});
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    // The dry-run log shows the deletions --delete would make, and it ends after the last file
    // without the closing line.
    EXPECT_EQ(result.outLines(),
              (Lines{"p0000001.j6i", "旧名[p0000001.j6i]", "新名[2001-02-03 0405 001.j6i]",
                     "削除[" + source_ + "/p0000001.j6i]", "P0000002.J6I", "旧名[P0000002.J6I]",
                     "新名[1997-11-23 1405 002-001.j6i]", "削除[" + source_ + "/P0000002.J6I]"}));
    EXPECT_EQ(BeforeSummary(result.err,
                            "dry run: 2 files would be converted, making 2 copies "
                            "and deleting 2 sources; 0 failed, in "),
              "kadoro-cli convert: dry run, nothing was copied, created or deleted\n");
    // Both folders exactly as before, including the file placed in the destination.
    EXPECT_EQ(test::FolderEntries(source_), sources);
    EXPECT_EQ(test::FolderEntries(destination_), destination);
}

TEST_F(ConvertCommandTest, DryRunOfAnUnreadableFileShowsItsErrorLineAndGivesStatus1) {
    test::WriteFileBytes(source_ + "/broken.J6I", test::Bytes(50, 0));
    const auto result = test::RunCli({"convert", "--dry-run", source_, destination_});
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_EQ(result.outLines().at(0), "broken.J6I");
    EXPECT_EQ(result.outLines().at(2), "ファィル読み込みエラー");
    EXPECT_TRUE(test::FolderEntries(destination_).empty());
}

TEST_F(ConvertCommandTest, VersionIsTheProjectVersion) {
    const auto result = test::RunCli({"--version"});
    EXPECT_EQ(result.exitStatus, 0);
    // KADORO_VERSION is joined to "kadoro-cli " by literal concatenation, so it must expand to a
    // string literal. Only the first line of stdout is compared.
    EXPECT_EQ(result.out.substr(0, result.out.find('\n')), "kadoro-cli " KADORO_VERSION);
}

struct UsageCase {
    const char* name;
    // "SRC" and "DST" stand for the test's folders.
    std::vector<std::string> arguments;
    // A friend defined in the struct is found by argument-dependent lookup when gtest prints a
    // parameter.
    friend void PrintTo(const UsageCase& c, std::ostream* os) { *os << c.name; }
};

class ConvertUsageTest : public ConvertCommandTest,
                         public testing::WithParamInterface<UsageCase> {};

TEST_P(ConvertUsageTest, IsRefusedWithStatus64AndNothingCopied) {
    std::vector<std::string> arguments;
    for (const std::string& word : GetParam().arguments) {
        // "SRC" and "DST" become the fixture's folders; every other word passes unchanged.
        arguments.push_back(word == "SRC" ? source_ : word == "DST" ? destination_ : word);
    }
    const auto result = test::RunCli(arguments);
    EXPECT_EQ(result.exitStatus, 64);
    EXPECT_TRUE(result.out.empty());
    EXPECT_NE(result.err.find("usage:"), std::string::npos) << result.err;
    // An empty destination shows the arguments were refused before anything was copied.
    EXPECT_TRUE(test::FolderEntries(destination_).empty());
}

// SchemeTooLarge: 11 is refused, while help lists a scheme 10. SchemeMissing ends with --scheme
// and no value. FileWithFolderPart names a file through "..". MissingDestination gets the usage
// status 64 too, not a run failure.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConvertUsageTest,
    testing::Values(UsageCase{"NoArguments", {}},
                    UsageCase{"UnknownCommand", {"rename", "SRC", "DST"}},
                    UsageCase{"NoFolders", {"convert"}}, UsageCase{"OneFolder", {"convert", "SRC"}},
                    UsageCase{"SchemeTooLarge", {"convert", "--scheme", "11", "SRC", "DST"}},
                    UsageCase{"SchemeNotANumber", {"convert", "--scheme", "x", "SRC", "DST"}},
                    UsageCase{"SchemeMissing", {"convert", "SRC", "DST", "--scheme"}},
                    UsageCase{"UnknownOption", {"convert", "--force", "SRC", "DST"}},
                    UsageCase{"MissingDestination", {"convert", "SRC", "/nonexistent/out"}},
                    UsageCase{"FileWithFolderPart", {"convert", "SRC", "DST", "../x.J6I"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Help goes to stdout with status 0, unlike the usage errors on stderr, and also shows the restore
// command and the scheme 10 pattern.
TEST(ConvertHelpTest, HelpListsTheSchemes) {
    const auto result = test::RunCli({"convert", "--help"});
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_NE(result.out.find("kadoro-cli convert [--scheme N] [--delete] [--dry-run] "
                              "[--skip-identical] [--to-jpeg]\n"),
              std::string::npos);
    EXPECT_NE(result.out.find("kadoro-cli restore FILE.jpg DEST_FOLDER"), std::string::npos);
    EXPECT_NE(result.out.find("10  YYMMDD-HHMMSS"), std::string::npos);
}

}  // namespace
}  // namespace kadoro
