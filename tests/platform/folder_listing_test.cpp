// SPDX-License-Identifier: GPL-3.0-or-later
// The source file list's selection of files.
#include "platform/folder_listing.h"

#include <gtest/gtest.h>

#include <system_error>

#include "support/fixture_files.h"
#include "support/temp_folder.h"

namespace kadoro {
namespace {

// Kept: the .J6I, .j6i, .jpg, .jpeg and .Rel files. Dropped: the file starting with a dot, .txt,
// the trailing .bak and the folder named sub.J6I. With case folded, "a.j6i" sorts before "a2.j6i"
// because '.' comes before '2'.
TEST(FolderListingTest, CameraFilesSortedIgnoringCaseWithoutHiddenFilesOrFolders) {
    test::TempFolder folder;
    for (const char* name : {"b.jpg", "A.J6I", "c.Rel", "a2.j6i", ".hidden.J6I", "notes.txt",
                             "photo.jpeg", "x.j6i.bak"}) {
        test::WriteFileBytes(folder.Join(name), {0});
    }
    folder.MakeFolder("sub.J6I");
    const FolderListing listing = ListFolderFiles(folder.path(), kCameraFileMask);
    EXPECT_EQ(listing.names,
              (std::vector<std::string>{"A.J6I", "a2.j6i", "b.jpg", "c.Rel", "photo.jpeg"}));
    // A successful listing carries an empty error code.
    EXPECT_FALSE(listing.error);
}

// One way the listed path can fail to be a readable folder, with the error it must give.
struct UnreadableCase {
    const char* name;
    bool fileStandsThere;  // a file at the listed path; otherwise nothing is there
    std::errc expected;
    friend void PrintTo(const UnreadableCase& c, std::ostream* os) { *os << c.name; }
};

class FolderListingUnreadableTest : public testing::TestWithParam<UnreadableCase> {};

// The error is compared by value with the code made from the expected std::errc; its message is
// printed if they differ.
TEST_P(FolderListingUnreadableTest, GivesTheErrorAndNoNames) {
    test::TempFolder folder;
    const std::string target = folder.Join("target");
    if (GetParam().fileStandsThere) test::WriteFileBytes(target, {0});
    const FolderListing listing = ListFolderFiles(target, kCameraFileMask);
    EXPECT_EQ(listing.error, std::make_error_code(GetParam().expected)) << listing.error.message();
    EXPECT_TRUE(listing.names.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FolderListingUnreadableTest,
    testing::Values(UnreadableCase{"Missing", false, std::errc::no_such_file_or_directory},
                    UnreadableCase{"FileNotFolder", true, std::errc::not_a_directory}),
    [](const auto& info) { return std::string(info.param.name); });

// An empty folder gives no names and no error, so "empty" and "unreadable" stay apart.
TEST(FolderListingTest, EmptyFolderIsReadWithoutError) {
    test::TempFolder folder;
    const FolderListing listing = ListFolderFiles(folder.MakeFolder("empty"), kCameraFileMask);
    EXPECT_FALSE(listing.error) << listing.error.message();
    EXPECT_TRUE(listing.names.empty());
}

// Only a folder counts: a missing path and a regular file both give false.
TEST(FolderListingTest, ExistingFolderIsTold) {
    test::TempFolder folder;
    EXPECT_FALSE(IsExistingFolder(folder.Join("absent")));
    test::WriteFileBytes(folder.Join("file"), {0});
    EXPECT_FALSE(IsExistingFolder(folder.Join("file")));
    EXPECT_TRUE(IsExistingFolder(folder.path()));
}

}  // namespace
}  // namespace kadoro
