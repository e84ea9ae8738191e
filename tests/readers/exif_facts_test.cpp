// SPDX-License-Identifier: GPL-3.0-or-later
// The Exif reader: date texts, the segment walk, and the facts of real camera files and fixtures.
#include "readers/exif_facts.h"

#include <gtest/gtest.h>

#include <string>

#include "readers/jpeg_segments.h"
#include "support/exif_fixture.h"
#include "support/jpeg_fixture.h"
#include "support/sample_files.h"

namespace kadoro {
namespace {

using test::Bytes;

// Turns an optional calendar breakdown into fixed text so the tests compare strings. An empty
// optional prints as "absent". The year and month are shifted back from tm's offsets, so tm_year
// 101 and tm_mon 8 print as 2001-09.
std::string Shown(const std::optional<std::tm>& time) {
    if (!time) return "absent";
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", time->tm_year + 1900,
                  time->tm_mon + 1, time->tm_mday, time->tm_hour, time->tm_min, time->tm_sec);
    return text;
}

// Each date text either parses to a breakdown that prints the same date back, or gives "absent".
// Rejected texts include blanks, all zeros, the year 1900, impossible days (29 February 2001, 31
// April), hour 24, minute 60, dashes instead of colons, trailing text and a one-digit month.
TEST(ExifDateTimeTest, TakesOnlyDatesThatCanBe) {
    struct Case {
        std::string text;
        std::string expected;
    };
    // The second case is built with an explicit length of 20, so its trailing NUL stays in the
    // text and must be accepted after the nineteen date characters.
    for (const Case& c : {
             Case{"2001:09:15 18:11:27", "2001-09-15 18:11:27"},
             Case{std::string("2001:09:15 18:11:27\0", 20), "2001-09-15 18:11:27"},
             Case{"2000:02:29 00:00:00", "2000-02-29 00:00:00"},
             Case{"1901:01:01 00:00:00", "1901-01-01 00:00:00"},
             Case{"", "absent"},
             Case{"                   ", "absent"},
             Case{"    :  :     :  :  ", "absent"},
             Case{"0000:00:00 00:00:00", "absent"},
             Case{"1900:01:01 00:00:00", "absent"},
             Case{"2001:02:29 12:00:00", "absent"},
             Case{"2001:13:01 12:00:00", "absent"},
             Case{"2001:04:31 12:00:00", "absent"},
             Case{"2001:09:15 24:00:00", "absent"},
             Case{"2001:09:15 18:60:00", "absent"},
             Case{"2001-09-15 18:11:27", "absent"},
             Case{"2001:09:15 18:11:27 extra", "absent"},
             Case{"2001:9:15 18:11:27", "absent"},
         }) {
        // The text is quoted in the failure message so that the empty case and the all-blank case
        // can be told apart.
        EXPECT_EQ(Shown(ParseExifDateTime(c.text)), c.expected) << '"' << c.text << '"';
    }
}

// Wraps a byte vector as a memory source, so the reader runs on fixtures without a file. The facts
// are filled through the reference, and the result code tells whether a block was found.
ExifReadResult ReadBytes(const Bytes& bytes, ExifFacts& facts) {
    return ReadJpegExif(MemoryBytes(bytes), facts);
}

TEST(ExifFactsTest, ReadsTheDatesAndFactsOfAFixture) {
    ExifFacts facts;
    ASSERT_EQ(ReadBytes(test::MakeJpegWithExif({.dateTimeOriginal = "1999:12:31 23:59:58",
                                                .dateTimeDigitized = "2000:01:01 00:00:01",
                                                .dateTime = "2005:05:05 05:05:05",
                                                .make = "SONY",
                                                .model = "DSC-F505V",
                                                .orientation = 6}),
                        facts),
              ExifReadResult::Read);
    EXPECT_EQ(Shown(facts.dateTimeOriginal), "1999-12-31 23:59:58");
    EXPECT_EQ(Shown(facts.dateTimeDigitized), "2000-01-01 00:00:01");
    // The original date is present, so the shot time takes it; the digitized and edit times play
    // no part here.
    EXPECT_EQ(Shown(ExifShotTime(facts)), "1999-12-31 23:59:58");
    EXPECT_EQ(facts.make, "SONY");
    EXPECT_EQ(facts.model, "DSC-F505V");
    EXPECT_EQ(facts.orientation, 6);
}

TEST(ExifFactsTest, FallsBackToTheDigitizedDateButNeverToTheEditTime) {
    ExifFacts facts;
    // An all-zero original date parses as absent, so the shot time has to come from the digitized
    // date.
    ASSERT_EQ(ReadBytes(test::MakeJpegWithExif({.dateTimeOriginal = "0000:00:00 00:00:00",
                                                .dateTimeDigitized = "2000:01:01 00:00:01"}),
                        facts),
              ExifReadResult::Read);
    EXPECT_EQ(Shown(ExifShotTime(facts)), "2000-01-01 00:00:01");

    // The same facts object is reused. The expected "absent" therefore also requires that the
    // second read does not carry over the digitized date from the first fixture.
    ASSERT_EQ(ReadBytes(test::MakeJpegWithExif({.dateTime = "2005:05:05 05:05:05"}), facts),
              ExifReadResult::Read);
    EXPECT_EQ(Shown(ExifShotTime(facts)), "absent");
}

TEST(ExifFactsTest, FindsTheBlockBehindOtherSegmentsAndTellsWhatIsNoJpeg) {
    ExifFacts facts;
    // The Exif block is placed behind a camera text segment, so the reader has to walk past that
    // segment rather than expect Exif first.
    const Bytes behindCameraText =
        test::WithExifBlock(test::MakeJpegWithCameraText(test::CameraTextBlock("SEIKO", {})),
                            {.dateTimeOriginal = "1998:03:04 05:06:07"});
    ASSERT_EQ(ReadBytes(behindCameraText, facts), ExifReadResult::Read);
    EXPECT_EQ(Shown(facts.dateTimeOriginal), "1998-03-04 05:06:07");

    // The same file without the Exif block is still a JPEG, so it gives NoExif and not NotJpeg.
    EXPECT_EQ(ReadBytes(test::MakeJpegWithCameraText(test::CameraTextBlock("SEIKO", {})), facts),
              ExifReadResult::NoExif);
    // A GIF header and an empty input both lack the JPEG start, and both give NotJpeg.
    EXPECT_EQ(ReadBytes(Bytes{'G', 'I', 'F', '8', '9', 'a'}, facts), ExifReadResult::NotJpeg);
    EXPECT_EQ(ReadBytes(Bytes{}, facts), ExifReadResult::NotJpeg);
}

TEST(ExifFactsTest, ABlockCutShortOrDamagedIsNoExif) {
    const Bytes whole = test::MakeJpegWithExif({.dateTimeOriginal = "1999:12:31 23:59:58"});
    // The cut sizes go up in steps of 7, starting at 2 bytes and stopping before the last two
    // bytes. Each cut leaves a JPEG start whose Exif segment is incomplete, so the result must be
    // NoExif with no date left in the facts.
    for (std::size_t size = 2; size < whole.size() - 2; size += 7) {  // the segment cut
        // A fresh facts object for each cut, so that a date from an earlier cut cannot hide a
        // partial read.
        ExifFacts facts;
        const Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size));
        EXPECT_EQ(ReadBytes(cut, facts), ExifReadResult::NoExif) << size << " bytes";
        EXPECT_FALSE(facts.dateTimeOriginal) << size << " bytes";
    }
    Bytes damaged = whole;
    damaged[10] = 'X';  // the TIFF byte-order mark
    damaged[11] = 'X';
    ExifFacts facts;
    // With the byte-order mark spoiled, the TIFF data cannot be decoded, and the whole block
    // counts as absent rather than partly read.
    EXPECT_EQ(ReadBytes(damaged, facts), ExifReadResult::NoExif);
}

TEST(ExifFactsTest, ReadsTheRealCameraFiles) {
    if (!test::SamplesFolderPresent()) GTEST_SKIP() << "no samples folder";
    struct Case {
        const char* file;
        const char* shotTime;
        const char* make;
        const char* model;
    };
    for (const Case& c : {
             Case{"metadata-extractor-images/Sanyo SR662.jpg", "2001-09-15 18:11:27",
                  "SANYO Electric Co.,Ltd.", "SR662"},
             Case{"metadata-extractor-images/Olympus C2040Z.jpg", "2002-02-28 16:19:51",
                  "OLYMPUS OPTICAL CO.,LTD", "C2040Z"},
         }) {
        ExifFacts facts;
        // Goes through the path overload of the reader, so opening a real file is covered as well
        // as parsing.
        ASSERT_EQ(ReadJpegExif((test::SamplesFolder() / c.file).string(), facts),
                  ExifReadResult::Read)
            << c.file;
        EXPECT_EQ(Shown(ExifShotTime(facts)), c.shotTime) << c.file;
        EXPECT_EQ(facts.make, c.make) << c.file;
        EXPECT_EQ(facts.model, c.model) << c.file;
    }
}

}  // namespace
}  // namespace kadoro
