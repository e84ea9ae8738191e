// SPDX-License-Identifier: GPL-3.0-or-later
// What kadoro-cli convert says beside its log: each failure's reason, the closing summary, -q,
// and the log as JSON objects.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <sstream>

#include "cli/cli_runner.h"
#include "support/fixture_files.h"
#include "support/j6i_fixture.h"
#include "support/rel_fixture.h"
#include "support/run_command.h"
#include "support/small_disk.h"
#include "support/temp_folder.h"

namespace kadoro {
namespace {

using Lines = std::vector<std::string>;

// Splits on '\n', which std::getline drops. A last line without a newline is kept, and empty text
// gives no lines.
Lines SplitLines(const std::string& text) {
    Lines lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    return lines;
}

// Lowercase hex, two digits per byte, high nibble first, so "/" gives "2f". Used to build the
// expected source_bytes field.
std::string HexOf(const std::string& text) {
    std::string hex;
    for (const unsigned char c : text) {
        static constexpr char kDigits[] = "0123456789abcdef";
        hex += kDigits[c >> 4];
        hex += kDigits[c & 0x0F];
    }
    return hex;
}

// Substring test: an empty part always matches.
bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Root reads and writes anywhere, so as root the run drops to an unprivileged user.
std::vector<std::string> Unprivileged() {
    // Not root: nothing to put in front of the command, so it runs as the current user.
    if (::geteuid() != 0) return {};
    // Runs as uid and gid 65534 with supplementary groups cleared, so file modes apply to the run.
    return {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
}

class ConvertReportTest : public testing::Test {
protected:
    // The modes let the unprivileged user pass through the temporary folder and read, write and
    // delete in both card and out.
    ConvertReportTest() : card_(folder_.MakeFolder("card")), out_(folder_.MakeFolder("out")) {
        ::chmod(folder_.path().c_str(), 0755);
        ::chmod(card_.c_str(), 0777);
        ::chmod(out_.c_str(), 0777);
        test::WriteJ6iFile(card_ + "/P0000001.J6I");
        test::WriteJ6iFile(card_ + "/P0000002.J6I");
    }

    test::TempFolder folder_;
    std::string card_;
    std::string out_;
};

// With --delete both files are copied and their sources removed. The only thing on standard error
// is a one-line summary.
TEST_F(ConvertReportTest, ASuccessfulRunClosesWithASummaryOnStandardError) {
    const auto result = test::RunCli({"convert", "--delete", card_, out_});
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    const Lines err = SplitLines(result.err);
    ASSERT_EQ(err.size(), 1u) << result.err;
    // Only the fixed start is compared. Whatever follows "in " is not checked.
    EXPECT_TRUE(
        err[0].starts_with("kadoro-cli convert: 2 files converted, 2 copies made, 2 "
                           "sources deleted, 0 failed, in "))
        << err[0];
    // The Japanese closing line stays the last line of the log on standard output.
    EXPECT_EQ(result.outLines().back(), "変換終了しました.");
}

// The destination is new here. Normally standard error would say it was made, but with -q it stays
// empty.
TEST_F(ConvertReportTest, QuietLeavesStandardErrorEmpty) {
    const auto result = test::RunCli({"convert", "-q", card_, folder_.Join("new")});
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(test::FolderEntries(folder_.Join("new")).size(), 2u);
}

struct ReasonCase {
    const char* name;
    // Any value other than "unreadable" or "missing" makes the destination read-only.
    std::string prepare;  // "unreadable", "missing", "read-only destination"
    std::string says;
    friend void PrintTo(const ReasonCase& c, std::ostream* os) { *os << c.name; }
};

class FailureReasonTest : public ConvertReportTest,
                          public testing::WithParamInterface<ReasonCase> {};

// Each failure is said in plain words with the system's reason, also with -q; the log on
// standard output stays as it was.
TEST_P(FailureReasonTest, IsSaidOnStandardErrorWithTheSystemsReason) {
    // -q leaves the failure message as the only text on standard error.
    std::vector<std::string> arguments = {"convert", "-q", card_, out_, "P0000001.J6I"};
    std::string source = card_ + "/P0000001.J6I";
    if (GetParam().prepare == "unreadable") {
        ::chmod(source.c_str(), 0);
    } else if (GetParam().prepare == "missing") {
        // P0000009 is never written, so the named file is missing.
        arguments.back() = "P0000009.J6I";
        source = card_ + "/P0000009.J6I";
    } else {
        ::chmod(out_.c_str(), 0555);
    }
    // Runs unprivileged, since root would get past both chmod cases.
    const auto result = test::RunCli(arguments, Unprivileged());
    ::chmod(out_.c_str(), 0777);
    EXPECT_EQ(result.exitStatus, 1);
    // The exact form: program prefix, full source path, then the reason with the system's words
    // after the last colon.
    EXPECT_EQ(result.err, "kadoro-cli convert: " + source + ": " + GetParam().says + "\n");
    // Even after a failure, the log closes with its usual last line.
    EXPECT_EQ(result.outLines().back(), "変換終了しました.");
    // A failed copy leaves nothing in the destination.
    EXPECT_TRUE(test::FolderEntries(out_).empty());
}

// One case for each way the copy can fail: the source is unreadable, the source is missing, or the
// destination is read-only.
INSTANTIATE_TEST_SUITE_P(Cases, FailureReasonTest,
                         testing::Values(ReasonCase{"UnreadableFile", "unreadable",
                                                    "cannot be opened: Permission denied"},
                                         ReasonCase{"MissingFile", "missing",
                                                    "cannot be opened: No such file or directory"},
                                         ReasonCase{
                                             "ReadOnlyDestination", "read-only destination",
                                             "the copy could not be made: Permission denied"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The copy fails part-way on a full disk; the space its partial copy took is free again by the time
// the failure is reported, so the reason is the one the write itself met.
TEST_F(ConvertReportTest, AFullDiskIsSaidInTheSystemsWords) {
    // A 64 KiB file system, far smaller than the 512 KiB image written below.
    const test::SmallDisk disk(folder_.MakeFolder("small"), 64 * 1024);
    // SmallDisk reports whether it got mounted, and the test is skipped when it did not.
    if (!disk.mounted()) GTEST_SKIP() << "mounting a size-limited tmpfs needs root";
    test::J6iFixture large;
    large.totalSize = 512 * 1024;
    test::WriteJ6iFile(card_ + "/P0000003.J6I", large);
    const auto result = test::RunCli({"convert", "-q", card_, disk.path(), "P0000003.J6I"});
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_EQ(result.err, "kadoro-cli convert: " + card_ +
                              "/P0000003.J6I: the copy could not be made: No space left on "
                              "device\n");
    // The partial copy is removed after the failed write.
    EXPECT_TRUE(test::FolderEntries(disk.path()).empty());
}

// Names with a newline and with bytes that are no UTF-8, an index with a missing image, and a
// file the run copies alone.
class JsonOutputTest : public ConvertReportTest {
protected:
    // Adds three files and an index to the fixture's two images.
    JsonOutputTest() {
        // A real newline in the file name, which must show up escaped as \n in JSON.
        test::WriteJ6iFile(card_ + "/new\nline.J6I");
        // A name that is not valid UTF-8. It must appear with U+FFFD in "source" and as raw bytes
        // in "source_bytes".
        test::WriteJ6iFile(card_ + "/\x83\x4a.J6I");
        test::RelFixture index;
        // ABSENT has no file, so the run always has one failure and exits with 1.
        index.records = {test::SingleImage("P0000002"), test::SingleImage("ABSENT")};
        test::WriteRelFile(card_ + "/INDEX.REL", index);
    }

    // Every line of output is one JSON object, as Python's own parser reads it.
    void ExpectJsonLines(const std::string& output) {
        // An empty result means python3 was not found, and the check is skipped.
        const std::string python = test::FindProgram("python3");
        if (python.empty()) GTEST_SKIP() << "python3 is not installed to check the JSON with";
        const std::string file = folder_.Join("output.jsonl");
        // Written to a file so the script can read it line by line as UTF-8.
        test::WriteFileBytes(file, test::Bytes(output.begin(), output.end()));
        // The script checks that every line parses to an object, that one source name holds a real
        // newline, and that the non-UTF-8 source's hex bytes end in that file's raw name.
        const auto check = test::RunCommand(
            {python, "-c",
             "import json,sys\n"
             "records = [json.loads(l) for l in open(sys.argv[1], encoding='utf-8')]\n"
             "assert all(isinstance(r, dict) for r in records), records\n"
             "names = [r['source'].rsplit('/', 1)[1] for r in records]\n"
             "assert 'new\\nline.J6I' in names, names\n"
             "assert bytes.fromhex(next(r['source_bytes'] for r in records if 'source_bytes' in "
             "r)).endswith(b'/\\x83J.J6I')\n",
             file});
        EXPECT_EQ(check.exitStatus, 0) << check.output;
    }
};

TEST_F(JsonOutputTest, PrintsOneObjectPerFileInsteadOfTheLog) {
    const auto result = test::RunCli({"convert", "--json", "--scheme=8", card_, out_});
    // Status 1 comes from the missing ABSENT image, while the other files are still converted.
    EXPECT_EQ(result.exitStatus, 1) << result.err;
    // In run order: the index's images and the index, then the files alone.
    const Lines lines = result.outLines();
    // Six objects: the two from the index and the index itself, then the three files on their own.
    ASSERT_EQ(lines.size(), 6u) << result.out;
    // P0000002 is the index's first record and gets 971123-001. Objects that come from an index
    // carry an "index" field.
    EXPECT_EQ(lines[0], "{\"source\":\"" + card_ + "/P0000002.J6I\",\"kind\":\"J6I\",\"index\":\"" +
                            card_ +
                            "/INDEX.REL\",\"new_name\":\"971123-001.j6i\","
                            "\"destination\":\"" +
                            out_ +
                            "/971123-001.j6i\",\"source_deleted\":false,"
                            "\"result\":\"converted\",\"reason\":null}");
    // The path of an image listed in the index but not on disk ends in lowercase .j6i. Its new
    // name and destination are null.
    EXPECT_EQ(lines[1], "{\"source\":\"" + card_ + "/ABSENT.j6i\",\"kind\":\"J6I\",\"index\":\"" +
                            card_ +
                            "/INDEX.REL\",\"new_name\":null,\"destination\":null,"
                            "\"source_deleted\":false,\"result\":\"failed\","
                            "\"reason\":\"cannot be opened: No such file or directory\"}");
    // The index itself is reported as failed. Only the start of its object is compared, so its
    // reason is not pinned.
    EXPECT_TRUE(lines[2].starts_with("{\"source\":\"" + card_ +
                                     "/INDEX.REL\",\"kind\":\"REL\",\"new_name\":null,"
                                     "\"destination\":null,\"source_deleted\":false,"
                                     "\"result\":\"failed\""))
        << lines[2];
    EXPECT_TRUE(
        lines[3].starts_with("{\"source\":\"" + card_ + "/new\\nline.J6I\",\"kind\":\"J6I\""))
        << lines[3];
    // 971123-001 is already taken by P0000002 through the index, so P0000001 on its own gets
    // 971123-001-001.
    EXPECT_TRUE(Contains(lines[4],
                         "/P0000001.J6I\",\"kind\":\"J6I\",\"new_name\":"
                         "\"971123-001-001.j6i\""));
    // source_bytes holds the path's raw bytes in hex: the card, then "/", the two name bytes, and
    // ".J6I".
    EXPECT_EQ(lines[5], "{\"source\":\"" + card_ + "/\\ufffdJ.J6I\",\"source_bytes\":\"" +
                            HexOf(card_) +
                            "2f834a2e4a3649\",\"kind\":\"J6I\","
                            "\"new_name\":\"971123-000-001.j6i\",\"destination\":\"" +
                            out_ +
                            "/971123-000-001.j6i\",\"source_deleted\":false,"
                            "\"result\":\"converted\",\"reason\":null}");
    // Four copies: P0000002, P0000001, the newline name, and the non-UTF-8 name.
    EXPECT_EQ(test::FolderEntries(out_).size(), 4u);
    // The failure also appears on standard error, next to the JSON on standard output.
    EXPECT_TRUE(Contains(result.err, card_ + "/ABSENT.j6i: cannot be opened")) << result.err;
    ExpectJsonLines(result.out);
}

TEST_F(JsonOutputTest, ADryRunPrintsTheObjectsOfTheRunAndChangesNothing) {
    const auto result =
        test::RunCli({"convert", "--dry-run", "--json", "--delete", "--scheme=8", card_, out_});
    // The dry run reports the same failure and the same status as a real run.
    EXPECT_EQ(result.exitStatus, 1) << result.err;
    const Lines lines = result.outLines();
    ASSERT_EQ(lines.size(), 6u) << result.out;
    // source_deleted is true because of --delete, and dry_run marks that nothing was actually
    // done.
    EXPECT_EQ(lines[4], "{\"source\":\"" + card_ +
                            "/P0000001.J6I\",\"kind\":\"J6I\","
                            "\"new_name\":\"971123-001-001.j6i\",\"destination\":\"" +
                            out_ +
                            "/971123-001-001.j6i\",\"source_deleted\":true,"
                            "\"result\":\"converted\",\"reason\":null,\"dry_run\":true}");
    EXPECT_TRUE(test::FolderEntries(out_).empty());
    // The card still holds all five files: the four images and INDEX.REL.
    EXPECT_EQ(test::FolderEntries(card_).size(), 5u);
    ExpectJsonLines(result.out);
}

}  // namespace
}  // namespace kadoro
