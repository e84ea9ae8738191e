// SPDX-License-Identifier: GPL-3.0-or-later
// The J6I header reader: results, field decoding and BCD.
#include "readers/j6i_header.h"

#include <gtest/gtest.h>

#include "support/j6i_fixture.h"
#include "support/temp_folder.h"

namespace kadoro {
namespace {

using test::Bytes;

// One parameter row. PrintTo makes GoogleTest show the row's name in failure messages instead of
// dumping its bytes.
struct HeaderCase {
    const char* name;
    Bytes bytes;
    J6iReadResult expected;
    friend void PrintTo(const HeaderCase& c, std::ostream* os) { *os << c.name; }
};

// Builds a fixture of the given total size and trims it to exactly that size. ValidHeader(143) is
// therefore one byte short of the 144-byte header.
Bytes ValidHeader(std::size_t size = 144) {
    test::J6iFixture fixture;
    fixture.totalSize = size;
    Bytes bytes = test::MakeJ6iBytes(fixture);
    bytes.resize(size);
    return bytes;
}

// Takes the bytes by value and overwrites one offset, so each case spoils a single byte of an
// otherwise valid header.
Bytes WithByte(Bytes bytes, std::size_t offset, std::uint8_t value) {
    bytes[offset] = value;
    return bytes;
}

class HeaderResultTest : public testing::TestWithParam<HeaderCase> {};

// Each case is written to a real file and read back by path, so opening and reading are covered as
// well as parsing.
TEST_P(HeaderResultTest, GivesTheExpectedResult) {
    test::TempFolder folder;
    const std::string path = folder.Join("P0000001.J6I");
    test::WriteFileBytes(path, GetParam().bytes);
    J6iHeader header;
    EXPECT_EQ(ReadJ6iHeader(path, header), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HeaderResultTest,
    testing::Values(
        HeaderCase{"Exactly144Bytes", ValidHeader(144), J6iReadResult::Ok},
        HeaderCase{"LongerFile", ValidHeader(5000), J6iReadResult::Ok},
        HeaderCase{"OnlyMagicAndSignatureMatter",
                   [] {
                       // Every byte except the first eight is 0xEE. Those eight are the 0x80 0x13
                       // magic, the letters DSCIM and a NUL, and the Ok result shows that no other
                       // header byte is checked.
                       Bytes bytes(144, 0xEE);
                       const Bytes start = {0x80, 0x13, 'D', 'S', 'C', 'I', 'M', 0};
                       std::copy(start.begin(), start.end(), bytes.begin());
                       return bytes;
                   }(),
                   J6iReadResult::Ok},
        HeaderCase{"Only143Bytes", ValidHeader(143), J6iReadResult::ShortRead},
        HeaderCase{"EmptyFile", Bytes{}, J6iReadResult::ShortRead},
        HeaderCase{"WrongMagic", WithByte(ValidHeader(), 0, 0x81), J6iReadResult::NotJ6i},
        HeaderCase{"SixthLetterInsteadOfNul", WithByte(ValidHeader(), 7, 'X'),
                   J6iReadResult::NotJ6i},
        HeaderCase{"LowerCaseSignature", WithByte(ValidHeader(), 2, 'd'), J6iReadResult::NotJ6i},
        HeaderCase{"ShortSignature", WithByte(ValidHeader(), 6, 0), J6iReadResult::NotJ6i}),
    [](const auto& info) { return std::string(info.param.name); });

// The header is pre-filled with 0x5A, so the check can show that a failed open writes nothing into
// it.
TEST(J6iHeaderTest, MissingFileCannotBeOpened) {
    test::TempFolder folder;
    J6iHeader header;
    header.bytes.fill(0x5A);
    EXPECT_EQ(ReadJ6iHeader(folder.Join("absent.J6I"), header), J6iReadResult::CannotOpen);
    EXPECT_EQ(header.bytes[0], 0x5A) << "the header stays untouched";
}

TEST(J6iHeaderTest, FolderCannotBeOpened) {
    test::TempFolder folder;
    J6iHeader header;
    // A directory given as the path counts as CannotOpen, not as ShortRead.
    EXPECT_EQ(ReadJ6iHeader(folder.path(), header), J6iReadResult::CannotOpen);
}

TEST(J6iHeaderTest, DecodesTheFieldsAsStored) {
    test::J6iFixture fixture;
    // The date bytes are BCD: 0x97 reads as 97, 0x05 as 5, and 0x09, the sixth byte, as the second
    // 9.
    fixture.date = {0x97, 0x05, 0x03, 0x14, 0x07, 0x09};
    fixture.dscVersionMajor = 2;
    fixture.dscVersionMinor = 11;
    fixture.headerSize = 0x00000200;
    fixture.dcVersion = "V1.05";
    const Bytes bytes = test::MakeJ6iBytes(fixture);
    J6iHeader header;
    // Parses the first 144 bytes straight from memory, with no file involved.
    ASSERT_EQ(ParseJ6iHeader(std::span(bytes).first(144), header), J6iReadResult::Ok);
    EXPECT_EQ(header.dscVersionMajor(), 2);
    EXPECT_EQ(header.dscVersionMinor(), 11);
    EXPECT_EQ(header.headerSize(), 512);
    EXPECT_EQ(header.dcVersion(), "V1.05");
    EXPECT_EQ(BcdToInt(header.shotYear()), 97);
    EXPECT_EQ(BcdToInt(header.shotMonth()), 5);
    EXPECT_EQ(BcdToInt(header.shotSecond()), 9);
}

TEST(J6iHeaderTest, HeaderSizeIsSignedBigEndian) {
    J6iHeader header;
    // Bytes 56 to 59 hold the header size big-endian. Read as a signed 32-bit value, FF FF FF FE
    // is -2, not a large positive number.
    header.bytes[56] = 0xFF;
    header.bytes[57] = 0xFF;
    header.bytes[58] = 0xFF;
    header.bytes[59] = 0xFE;
    EXPECT_EQ(header.headerSize(), -2);
}

TEST(J6iHeaderTest, DcVersionWithoutNulEndsWithTheHeader) {
    J6iHeader header;
    // The version text starts at byte 134. Without a NUL it runs to the end of the 144-byte
    // header, giving 10 characters.
    std::fill(header.bytes.begin() + 134, header.bytes.end(), 'A');
    EXPECT_EQ(header.dcVersion(), std::string(10, 'A'));
}

TEST(BcdTest, DecodesNibblesWithoutValidation) {
    // Computes high nibble × 10 + low nibble with no digit check. So 0x9F gives 9×10+15 = 105,
    // 0xA0 gives 100, and 0xFF gives 165.
    EXPECT_EQ(BcdToInt(0x59), 59);
    EXPECT_EQ(BcdToInt(0x00), 0);
    EXPECT_EQ(BcdToInt(0x9F), 105);
    EXPECT_EQ(BcdToInt(0xA0), 100);
    EXPECT_EQ(BcdToInt(0xFF), 165);
}

TEST(BcdTest, FullYearPutsTwoDigitYearsIntoTheirCentury) {
    // Two-digit years from 70 up fall in the 1900s and those below 70 in the 2000s. The
    // out-of-range 105 lands on the 1900s side.
    EXPECT_EQ(J6iFullYear(97), 1997);
    EXPECT_EQ(J6iFullYear(70), 1970);
    EXPECT_EQ(J6iFullYear(69), 2069);
    EXPECT_EQ(J6iFullYear(1), 2001);
    EXPECT_EQ(J6iFullYear(0), 2000);
    EXPECT_EQ(J6iFullYear(105), 19105) << "invalid BCD keeps \"19\" followed by the value";
}

}  // namespace
}  // namespace kadoro
