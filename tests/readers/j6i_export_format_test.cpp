// SPDX-License-Identifier: GPL-3.0-or-later
// The exported form of a .J6I file: the original back byte for byte however its bytes lie around
// the picture, and nothing back from a file that was changed or names a path.
#include "readers/j6i_export_format.h"

#include <gtest/gtest.h>

#include "readers/crc32.h"
#include "readers/j6i_picture.h"
#include "support/j6i_fixture.h"

namespace kadoro {
namespace {

using test::Bytes;

std::vector<std::uint8_t> Export(const Bytes& original, const std::string& name) {
    const auto picture = FindJ6iPicture(original);
    if (!picture) throw std::runtime_error("no picture in the fixture");
    const auto exported = BuildJ6iExport(original, *picture, name, std::nullopt);
    if (!exported) throw std::runtime_error("no export");
    return *exported;
}

// The checksum an export keeps is zlib's CRC-32, by zlib on Linux and by its own tables on
// Windows: both must give the standard values.
TEST(J6iExportFormatTest, TheChecksumIsTheStandardCrc32) {
    const std::string check = "123456789";
    EXPECT_EQ(Crc32(std::span(reinterpret_cast<const std::uint8_t*>(check.data()), check.size())),
              0xCBF43926u);
    Bytes pattern(100003);
    for (std::size_t i = 0; i < pattern.size(); ++i)
        pattern[i] = static_cast<std::uint8_t>(i * 31);
    EXPECT_EQ(Crc32(pattern), 0xAC545A15u);  // as Python's zlib.crc32 gives it
}

TEST(J6iExportFormatTest, GivesBackEveryOriginalByteForByte) {
    struct Case {
        const char* name;
        Bytes original;
    };
    // Trailing bytes beyond one segment's room make the record span several segments.
    for (const Case& c :
         {Case{"plain", test::J6iWithMarkerOnlyJpeg(2000, 0, "")},
          Case{"gapAndTrailer", test::J6iWithMarkerOnlyJpeg(2000, 37, "TRAIL\0")},
          Case{"longTrailer", test::J6iWithMarkerOnlyJpeg(500, 3, std::string(200000, 'x'))}}) {
        const auto exported = Export(c.original, "P0000012.J6I");
        const auto rebuilt = RebuildJ6iOriginal(exported);
        ASSERT_TRUE(rebuilt) << c.name;
        EXPECT_EQ(rebuilt->name, "P0000012.J6I") << c.name;
        EXPECT_EQ(rebuilt->bytes, c.original) << c.name;
        // The picture's own bytes after its start marker end the export unchanged.
        const auto picture = FindJ6iPicture(c.original);
        const std::size_t tail = picture->end - picture->begin - 2;
        EXPECT_TRUE(
            std::equal(exported.end() - static_cast<std::ptrdiff_t>(tail), exported.end(),
                       c.original.begin() + static_cast<std::ptrdiff_t>(picture->begin + 2)))
            << c.name;
    }
}

TEST(J6iExportFormatTest, GivesNothingBackFromAChangedFileOrAPathName) {
    const Bytes original = test::J6iWithMarkerOnlyJpeg(2000, 5, "T");
    const auto exported = Export(original, "P0000012.J6I");

    auto changedPicture = exported;
    changedPicture[changedPicture.size() - 100] ^= 0x01;
    EXPECT_FALSE(RebuildJ6iOriginal(changedPicture)) << "a changed scan byte";
    auto cut = exported;
    cut.resize(cut.size() - 1);
    EXPECT_FALSE(RebuildJ6iOriginal(cut)) << "cut short";
    auto appended = exported;
    appended.push_back(0);
    EXPECT_FALSE(RebuildJ6iOriginal(appended)) << "bytes after the end";
    EXPECT_FALSE(RebuildJ6iOriginal(original)) << "the .J6I itself";

    for (const char* name : {"../P0000012.J6I", "sub/P0000012.J6I", "C:P0000012.J6I", "..", ""}) {
        EXPECT_FALSE(RebuildJ6iOriginal(Export(original, name))) << name;
    }
}

// The check a run makes before it writes an export: the export must give back exactly this
// original under this name; any other byte, length or name is a mismatch.
TEST(J6iExportFormatTest, ChecksTheExportAgainstTheOriginalItCameFrom) {
    const Bytes original = test::J6iWithMarkerOnlyJpeg(2000, 5, "TRAIL");
    const auto exported = Export(original, "P0000012.J6I");
    EXPECT_TRUE(ExportGivesBack(exported, original, "P0000012.J6I"));

    const auto picture = FindJ6iPicture(original);
    struct Change {
        const char* what;
        std::size_t at;
    };
    for (const Change& change :
         {Change{"header", 0}, Change{"gap", picture->begin - 1},
          Change{"picture", picture->begin + 100}, Change{"trailer", original.size() - 1}}) {
        Bytes other = original;
        other[change.at] ^= 0x01;
        EXPECT_FALSE(ExportGivesBack(exported, other, "P0000012.J6I")) << change.what;
    }
    Bytes longer = original;
    longer.push_back(0);
    EXPECT_FALSE(ExportGivesBack(exported, longer, "P0000012.J6I")) << "a longer original";
    EXPECT_FALSE(
        ExportGivesBack(exported, Bytes(original.begin(), original.end() - 1), "P0000012.J6I"))
        << "a shorter original";
    EXPECT_FALSE(ExportGivesBack(exported, original, "P0000013.J6I")) << "another name";
    EXPECT_FALSE(ExportGivesBack(exported, original, "P0000012.J6")) << "a shorter name";
}

}  // namespace
}  // namespace kadoro
