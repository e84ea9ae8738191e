// SPDX-License-Identifier: GPL-3.0-or-later
// kadoro-cli convert --to-jpeg and kadoro-cli restore on real files: the picture found inside a
// .J6I, the exported file as other programs read it, the original back byte for byte, files
// that are refused, and a run killed in the middle.
#include <gtest/gtest.h>

#include <QImage>

#include <chrono>
#include <filesystem>
#include <iostream>
#include <map>
#include <thread>

#include "cli/cli_runner.h"
#include "readers/j6i_export_format.h"
#include "readers/j6i_picture.h"
#include "support/fixture_files.h"
#include "support/j6i_fixture.h"
#include "support/picture_fixture.h"
#include "support/run_command.h"
#include "support/temp_folder.h"

namespace kadoro {
namespace {

using Lines = std::vector<std::string>;
using test::Bytes;

constexpr std::size_t kHeaderEnd = 172;  // the fixtures' header-size field

// A .J6I whose picture starts gap bytes after its header and is followed by trailing bytes.
Bytes J6iWithPicture(int width, int height, std::size_t gap, const std::string& trailing) {
    Bytes bytes = test::J6iWithJpeg(width, height, gap);
    bytes.insert(bytes.end(), trailing.begin(), trailing.end());
    return bytes;
}

QImage Decoded(std::span<const std::uint8_t> jpeg) {
    return QImage::fromData(jpeg.data(), static_cast<int>(jpeg.size()), "JPG");
}

TEST(J6iPictureTest, FindsThePictureAndRefusesWhatIsNoJpeg) {
    const Bytes jpeg = test::EncodedJpeg(24, 16);
    const Bytes file = J6iWithPicture(24, 16, 5, "TRAIL");
    const auto picture = FindJ6iPicture(file);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->begin, kHeaderEnd + 5);
    EXPECT_EQ(picture->end, kHeaderEnd + 5 + jpeg.size());

    struct Refused {
        const char* name;
        Bytes bytes;
    };
    Bytes cut = file;
    cut.resize(kHeaderEnd + 5 + jpeg.size() - 2);  // no end-of-image marker
    Bytes noFrame = test::J6iWithJpeg(24, 16, 0);
    noFrame.resize(kHeaderEnd);
    for (const std::uint8_t byte : {0xFF, 0xD8, 0xFF, 0xD9})
        noFrame.push_back(byte);
    Bytes headerOnly = test::J6iWithJpeg(24, 16, 0);
    headerOnly.resize(kHeaderEnd);
    for (const Refused& c :
         {Refused{"cut", cut}, Refused{"noFrame", noFrame}, Refused{"headerOnly", headerOnly}}) {
        EXPECT_FALSE(FindJ6iPicture(c.bytes)) << c.name;
    }
}

class JpegExportTest : public testing::Test {
protected:
    JpegExportTest()
        : source_(folder_.MakeFolder("card")), destination_(folder_.MakeFolder("out")) {}
    std::string Source(const std::string& name) const { return source_ + "/" + name; }
    std::string Destination(const std::string& name) const { return destination_ + "/" + name; }

    test::TempFolder folder_;
    std::string source_;
    std::string destination_;
};

TEST_F(JpegExportTest, RoundTripKeepsEveryByteAndThePicture) {
    const Bytes original = J6iWithPicture(40, 30, 7, std::string("TRAILER\0\x01", 9));
    test::WriteFileBytes(Source("P0000012.J6I"), original);
    test::SetLastWriteTime(Source("P0000012.J6I"), 880261510);

    const test::CliResult run =
        test::RunCli({"convert", "--to-jpeg", "--delete", "--scheme", "3", source_, destination_});
    EXPECT_EQ(run.exitStatus, 0) << run.out << run.err;
    const std::string exportedName = "1997-11-23 1405 012.jpg";
    EXPECT_EQ(run.outLines(),
              (Lines{"P0000012.J6I", "旧名[P0000012.J6I]", "新名[" + exportedName + "]",
                     "削除[" + Source("P0000012.J6I") + "]", "変換終了しました."}));
    EXPECT_TRUE(test::FolderEntries(source_).empty());
    ASSERT_EQ(test::FolderEntries(destination_), (Lines{exportedName}));
    EXPECT_EQ(test::LastWriteTime(Destination(exportedName)), 880261510);

    // The same pixels as the picture inside the .J6I: its coded data were not touched.
    const Bytes exported = test::ReadFileBytes(Destination(exportedName));
    const QImage inside =
        Decoded(std::span(original).subspan(kHeaderEnd + 7, original.size() - kHeaderEnd - 7 - 9));
    ASSERT_FALSE(inside.isNull());
    EXPECT_EQ(Decoded(exported), inside);

    // An independent reader dates it.
    if (!test::FindProgram("exiftool").empty()) {
        const test::CommandResult exif = test::RunCommand(
            {"exiftool", "-s3", "-DateTimeOriginal", "-CreateDate", Destination(exportedName)});
        EXPECT_EQ(exif.output, "1997:11:23 14:05:09\n1997:11:23 14:05:09\n");
    } else {
        std::cout << "exiftool is not installed: the dates were not read back by it\n";
    }

    // restore gives the original back under its name, and never over an existing file.
    const std::string back = folder_.MakeFolder("back");
    const test::CliResult first = test::RunCli({"restore", Destination(exportedName), back});
    EXPECT_EQ(first.exitStatus, 0) << first.err;
    EXPECT_EQ(first.outLines(), (Lines{"新名[P0000012.J6I]"}));
    const test::CliResult second = test::RunCli({"restore", Destination(exportedName), back});
    EXPECT_EQ(second.outLines(), (Lines{"新名[P0000012-001.j6i]"}));
    EXPECT_EQ(test::ReadFileBytes(back + "/P0000012.J6I"), original);
    EXPECT_EQ(test::ReadFileBytes(back + "/P0000012-001.j6i"), original);

    // info shows the kept original's header lines after the Exif lines.
    const test::CliResult info = test::RunCli({"info", Destination(exportedName)});
    EXPECT_EQ(info.exitStatus, 0);
    const Lines lines = info.outLines();
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ(Lines(lines.end() - 5, lines.end()),
              (Lines{"元ﾌｧｲﾙ名            : P0000012.J6I",
                     "撮 影 日 付          : 1997年11月23日 14:05:09", "DSCﾊﾞｰｼﾞｮﾝ           : 1.0",
                     "ﾍﾞｯﾀﾞｰｻｲｽﾞ           : 172ﾊﾞｲﾄ", "DCﾊﾞｰｼﾞｮﾝ            : DC2 1.00"}));
}

TEST_F(JpegExportTest, AJ6iWithoutAPictureIsKeptAndThePreviewNamesJpgFiles) {
    test::J6iFixture noPicture;
    noPicture.totalSize = 600;
    test::WriteJ6iFile(Source("P0000001.J6I"), noPicture);
    test::WriteFileBytes(Source("P0000002.J6I"), J6iWithPicture(8, 8, 0, ""));

    const test::CliResult preview = test::RunCli(
        {"convert", "--to-jpeg", "--delete", "--dry-run", "--scheme", "9", source_, destination_});
    EXPECT_EQ(preview.exitStatus, 1);
    EXPECT_EQ(preview.outLines(),
              (Lines{"P0000001.J6I", "旧名[P0000001.J6I]",
                     "JPEG画像が見つかりません! [" + Source("P0000001.J6I") + "]", "P0000002.J6I",
                     "旧名[P0000002.J6I]", "新名[971123-1405-002.jpg]",
                     "削除[" + Source("P0000002.J6I") + "]"}));
    EXPECT_TRUE(test::FolderEntries(destination_).empty());

    const test::CliResult run =
        test::RunCli({"convert", "--to-jpeg", "--delete", "--scheme", "9", source_, destination_});
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(test::FolderEntries(source_), (Lines{"P0000001.J6I"}));
    EXPECT_EQ(test::FolderEntries(destination_), (Lines{"971123-1405-002.jpg"}));

    EXPECT_EQ(test::RunCli({"restore", Source("P0000001.J6I"), destination_}).exitStatus, 65);
}

// A move cut off after its exports were placed but before its sources went finishes, rerun with
// --skip-identical, without a second export: the export's bytes are the same every time.
TEST_F(JpegExportTest, AnInterruptedExportingMoveFinishesWithoutDuplicates) {
    test::WriteFileBytes(Source("P0000001.J6I"), J6iWithPicture(16, 16, 3, "T"));
    test::WriteFileBytes(Source("P0000002.J6I"), J6iWithPicture(20, 16, 0, ""));
    ASSERT_EQ(test::RunCli(
                  {"convert", "--to-jpeg", "--scheme", "9", source_, destination_, "P0000001.J6I"})
                  .exitStatus,
              0);

    const test::CliResult rerun =
        test::RunCli({"convert", "--to-jpeg", "--delete", "--skip-identical", "--scheme", "9",
                      source_, destination_});
    EXPECT_EQ(rerun.exitStatus, 0) << rerun.out;
    EXPECT_EQ(rerun.outLines(),
              (Lines{"P0000001.J6I", "旧名[P0000001.J6I]", "新名[971123-1405-001.jpg]",
                     "削除[" + Source("P0000001.J6I") + "]", "P0000002.J6I", "旧名[P0000002.J6I]",
                     "新名[971123-1405-002.jpg]", "削除[" + Source("P0000002.J6I") + "]",
                     "変換終了しました."}));
    EXPECT_TRUE(test::FolderEntries(source_).empty());
    EXPECT_EQ(test::FolderEntries(destination_),
              (Lines{"971123-1405-001.jpg", "971123-1405-002.jpg"}));
}

// Killed at any moment, a move with --to-jpeg leaves every photo either at its source, whole, or
// in the destination as an export that gives it back byte for byte; never a damaged file.
TEST_F(JpegExportTest, AKillDuringAnExportWithDeleteLosesNothing) {
    for (const int delayMs : {0, 3, 8, 15, 30, 60}) {
        std::filesystem::remove_all(source_);
        std::filesystem::remove_all(destination_);
        test::MakeFolders(source_);
        test::MakeFolders(destination_);
        std::map<std::string, Bytes> originals;
        for (int i = 1; i <= 40; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "P%07d.J6I", i);
            originals[name] = J6iWithPicture(64 + i, 48, static_cast<std::size_t>(i), name);
            test::WriteFileBytes(Source(name), originals[name]);
        }
        {
            test::ChildProcess run({KADORO_CLI_PATH, "convert", "--to-jpeg", "--delete", "--scheme",
                                    "10", source_, destination_},
                                   folder_.Join("run.log"));
            std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
        }  // killed here if still running

        std::map<std::string, int> found;
        for (const std::string& name : test::FolderEntries(destination_)) {
            if (name.starts_with(".")) continue;  // a staging temporary, cleaned by the next run
            const auto rebuilt = RebuildJ6iOriginal(test::ReadFileBytes(Destination(name)));
            ASSERT_TRUE(rebuilt) << name << " after " << delayMs << " ms is no whole export";
            ASSERT_EQ(rebuilt->bytes, originals.at(rebuilt->name)) << name;
            ++found[rebuilt->name];
        }
        for (const auto& [name, bytes] : originals) {
            if (std::filesystem::exists(Source(name))) {
                EXPECT_EQ(test::ReadFileBytes(Source(name)), bytes) << name;
            } else {
                EXPECT_EQ(found[name], 1)
                    << name << " deleted without its export, " << delayMs << " ms";
            }
        }
    }
}

}  // namespace
}  // namespace kadoro
