// SPDX-License-Identifier: GPL-3.0-or-later
// Path texts on Windows: drive roots, backslashes, and slashes taken as separators too.
#include "platform/path_text.h"

#include <gtest/gtest.h>

#include "platform/file_operations.h"

namespace kadoro {
namespace {

// Each case gives JoinFolderPath a folder and a file name and the path it must return; name
// becomes the test's name through the lambda given to INSTANTIATE_TEST_SUITE_P.
struct JoinCase {
    const char* name;
    const char* folder;
    const char* file;
    const char* expected;
};

class JoinFolderPathWindowsTest : public testing::TestWithParam<JoinCase> {};

TEST_P(JoinFolderPathWindowsTest, JoinsWithOneBackslash) {
    EXPECT_EQ(JoinFolderPath(GetParam().folder, GetParam().file), GetParam().expected);
}

// A folder that already ends in a separator gets none added ("C:\\" and "a.j6i" give "C:\\a.j6i");
// any other folder gets a backslash, even one written with slashes ("C:/photos" gives
// "C:/photos\\a.j6i").
INSTANTIATE_TEST_SUITE_P(
    Cases, JoinFolderPathWindowsTest,
    testing::Values(JoinCase{"DriveRoot", "C:\\", "a.j6i", "C:\\a.j6i"},
                    JoinCase{"Folder", "C:\\写真", "a.j6i", "C:\\写真\\a.j6i"},
                    JoinCase{"FolderEndingInSlash", "C:/photos/", "a.j6i", "C:/photos/a.j6i"},
                    JoinCase{"SlashedFolder", "C:/photos", "a.j6i", "C:/photos\\a.j6i"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PathTextWindowsTest, TheNameFollowsTheLastSeparatorOrDriveColon) {
    EXPECT_EQ(FileNamePart("C:\\card\\P0000012.J6I"), "P0000012.J6I");
    EXPECT_EQ(FileNamePart("C:/card/P0000012.J6I"), "P0000012.J6I");
    // With no separator at all, the name starts right after the drive's colon.
    EXPECT_EQ(FileNamePart("C:P0000012.J6I"), "P0000012.J6I");
    EXPECT_EQ(FileNamePart("写真.jpg"), "写真.jpg");
}

TEST(PathTextWindowsTest, AnExtensionEndsAtNoSeparator) {
    EXPECT_EQ(UpperCasedExtension("photo.j6i"), ".J6I");
    // The dot lies in a folder's name, so the file itself has no extension and the result is
    // empty.
    EXPECT_EQ(UpperCasedExtension("folder.d\\photo"), "");
    EXPECT_EQ(UpperCasedExtension("folder.d/photo"), "");
}

TEST(PathTextWindowsTest, TheFolderOfAPathKeepsADriveRootWhole) {
    EXPECT_EQ(FolderOf("C:\\card\\P1.J6I"), "C:\\card");
    // A file at the drive root keeps the root's backslash, and a bare name with no folder yields
    // ".".
    EXPECT_EQ(FolderOf("C:\\P1.J6I"), "C:\\");
    EXPECT_EQ(FolderOf("C:/card/P1.J6I"), "C:/card");
    EXPECT_EQ(FolderOf("P1.J6I"), ".");
}

}  // namespace
}  // namespace kadoro
