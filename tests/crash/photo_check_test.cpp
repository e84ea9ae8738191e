// SPDX-License-Identifier: GPL-3.0-or-later
// The crash state check on plain folders: what counts as a photograph kept, lost, or a bad name.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <ostream>

#include "crash/photo_check.h"
#include "support/fixture_files.h"
#include "support/temp_folder.h"

namespace kadoro::crash {
namespace {

// One case of the check. The label names the case in messages and in the test name. The files are
// put into the three folders. The two string lists are what CheckPhotographs must report, compared
// as whole vectors, so the order and the exact text of each entry count.
struct Layout {
    const char* what;
    // Files to make: folder ("DCIM", "Pictures" or "lost+found"), name, which photograph's bytes
    // (0 or 1), and how many of them (-1 for all).
    struct File {
        const char* folder;
        const char* name;
        int photo;
        int bytes;
    };
    std::vector<File> files;
    std::vector<std::string> lost;
    std::vector<std::string> bad;
};

// gtest finds this PrintTo by argument-dependent lookup, so a failing case is printed as its label
// alone rather than as its raw bytes.
void PrintTo(const Layout& layout, std::ostream* out) {
    *out << layout.what;
}

class CrashPhotoCheck : public ::testing::TestWithParam<Layout> {};

TEST_P(CrashPhotoCheck, FindsLostPhotographsAndBadNames) {
    const Layout& layout = GetParam();
    // Two photographs, so a layout's photo index must be 0 or 1.
    const std::vector<Photograph> photos = MakePhotographs(2);
    test::TempFolder root;
    // All three folders exist in every case, even where a layout puts no file in one.
    for (const char* folder : {"DCIM", "Pictures", "lost+found"})
        root.MakeFolder(folder);
    for (const Layout::File& file : layout.files) {
        const test::Bytes& bytes = photos[static_cast<std::size_t>(file.photo)].bytes;
        // A count of -1 writes the whole photograph; any other count writes that many leading
        // bytes. For example, 4096 gives just the first 4 KiB and 0 an empty file.
        const std::size_t size =
            file.bytes < 0 ? bytes.size() : static_cast<std::size_t>(file.bytes);
        test::WriteFileBytes(
            root.Join(std::string(file.folder) + "/" + file.name),
            test::Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size)));
    }
    // Both photographs are always expected, also when a layout writes a file for only one of them.
    // That is how "one nowhere" reports P0000002.J6I as lost.
    const PhotoCheckResult result =
        CheckPhotographs(photos, root.Join("DCIM"), root.Join("Pictures"), root.Join("lost+found"));
    EXPECT_EQ(result.lostPhotos, layout.lost);
    EXPECT_EQ(result.badNames, layout.bad);
    // ok() must be true exactly when both expected lists are empty.
    EXPECT_EQ(result.ok(), layout.lost.empty() && layout.bad.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, CrashPhotoCheck,
    ::testing::Values(
        Layout{"both at their sources",
               {{"DCIM", "P0000001.J6I", 0, -1}, {"DCIM", "P0000002.J6I", 1, -1}},
               {},
               {}},
        Layout{"both copied under new names",
               {{"Pictures", "a.j6i", 0, -1}, {"Pictures", "b.j6i", 1, -1}},
               {},
               {}},
        Layout{"one copied, one still at its source",
               {{"Pictures", "a.j6i", 0, -1}, {"DCIM", "P0000002.J6I", 1, -1}},
               {},
               {}},
        Layout{"one nowhere", {{"DCIM", "P0000001.J6I", 0, -1}}, {"P0000002.J6I"}, {}},
        Layout{"a source name holding the other photograph",
               {{"DCIM", "P0000001.J6I", 0, -1}, {"DCIM", "P0000002.J6I", 0, -1}},
               {"P0000002.J6I"},
               {}},
        Layout{"an empty copy under a name",
               {{"DCIM", "P0000001.J6I", 0, -1}, {"Pictures", "b.j6i", 1, 0}},
               {"P0000002.J6I"},
               {"'b.j6i' (0 bytes, no photograph's)"}},
        Layout{"a partial copy under a name, the source still whole",
               {{"DCIM", "P0000001.J6I", 0, -1},
                {"DCIM", "P0000002.J6I", 1, -1},
                {"Pictures", "b.j6i", 1, 4096}},
               {},
               {"'b.j6i' (4096 bytes, no photograph's)"}},
        Layout{"only in a hidden temporary",
               {{"DCIM", "P0000001.J6I", 0, -1}, {"Pictures", ".kadoro-copy-1-0-ab", 1, -1}},
               {"P0000002.J6I"},
               {}},
        Layout{"a partial hidden temporary beside the source",
               {{"DCIM", "P0000001.J6I", 0, -1},
                {"DCIM", "P0000002.J6I", 1, -1},
                {"Pictures", ".kadoro-copy-1-0-ab", 1, 10}},
               {},
               {}},
        Layout{"only in lost+found",
               {{"DCIM", "P0000001.J6I", 0, -1}, {"lost+found", "#14", 1, -1}},
               {"P0000002.J6I (in lost+found only)"},
               {}}),
    [](const ::testing::TestParamInfo<Layout>& info) {
        // Test names may hold only letters, digits and underscores, so every other character
        // becomes '_'. For example, "only in lost+found" becomes "only_in_lost_found".
        std::string name = info.param.what;
        for (char& c : name) {
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        }
        return name;
    });

TEST(CrashPhotographs, EachHasItsOwnBytesInEveryBlock) {
    const std::vector<Photograph> photos = MakePhotographs(20);
    // ASSERT rather than EXPECT, because the loops below rely on there being twenty.
    ASSERT_EQ(photos.size(), 20u);
    for (std::size_t a = 0; a < photos.size(); ++a) {
        // Even the smallest size allowed, 20000, leaves three whole 4 KiB blocks after the first
        // 4096 bytes: those starting at 4096, 8192 and 12288.
        EXPECT_GE(photos[a].bytes.size(), 20000u);
        EXPECT_LE(photos[a].bytes.size(), 80000u);
        // Each unordered pair is compared once, since b starts after a.
        for (std::size_t b = a + 1; b < photos.size(); ++b) {
            EXPECT_NE(photos[a].name, photos[b].name);
            // No 4 KiB block past the header is shared: a block of one cannot pass for another.
            for (std::size_t at = 4096;
                 at + 4096 <= photos[a].bytes.size() && at + 4096 <= photos[b].bytes.size();
                 at += 4096) {
                // Blocks are compared at the same aligned offset in both photographs. The loop
                // stops at the shorter one's last whole block, so a tail shorter than 4096 bytes
                // is never compared.
                EXPECT_FALSE(
                    std::equal(photos[a].bytes.begin() + static_cast<std::ptrdiff_t>(at),
                               photos[a].bytes.begin() + static_cast<std::ptrdiff_t>(at + 4096),
                               photos[b].bytes.begin() + static_cast<std::ptrdiff_t>(at)))
                    << photos[a].name << " " << photos[b].name << " at " << at;
            }
        }
    }
}

}  // namespace
}  // namespace kadoro::crash
