// SPDX-License-Identifier: GPL-3.0-or-later
// The source file list on Windows: hidden and system files left out by their attributes,
// Japanese names, masks without regard to case.
#include "platform/folder_listing.h"

#include <windows.h>

#include <gtest/gtest.h>

#include "support/fixture_files.h"
#include "support/temp_folder.h"
#include "support/windows_paths.h"

namespace kadoro {
namespace {

using Names = std::vector<std::string>;

void SetAttributes(const std::string& path, DWORD attributes) {
    // The ASSERT ends only this helper on failure, not the calling test.
    ASSERT_TRUE(::SetFileAttributesW(test::PathFromUtf8(path).c_str(), attributes));
}

TEST(FolderListingWindowsTest, ListsCameraFilesButNotHiddenOrSystemOnes) {
    test::TempFolder folder;
    for (const char* name : {"b.jpg", "写真A.JPG", "P0000001.J6I", "index.rel", "hidden.jpg",
                             "system.jpg", ".dotted.jpg", "notes.txt"}) {
        test::WriteFileBytes(folder.Join(name), {1, 2, 3});
    }
    folder.MakeFolder("sub.jpg");
    SetAttributes(folder.Join("hidden.jpg"), FILE_ATTRIBUTE_HIDDEN);
    SetAttributes(folder.Join("system.jpg"), FILE_ATTRIBUTE_SYSTEM);

    // notes.txt is left out by the mask, the folder "sub.jpg" because it is a folder, and the
    // other two by their attributes.
    const FolderListing listing = ListFolderFiles(folder.path(), kCameraFileMask);
    EXPECT_FALSE(listing.error);
    // A leading dot hides nothing on Windows; the attributes do.
    EXPECT_EQ(listing.names,
              (Names{".dotted.jpg", "b.jpg", "index.rel", "P0000001.J6I", "写真A.JPG"}));
}

TEST(FolderListingWindowsTest, AnUnreadableFolderIsNoEmptyOne) {
    test::TempFolder folder;
    // A missing folder sets error, so callers can tell it from an empty folder with no names.
    const FolderListing listing = ListFolderFiles(folder.Join("absent"), kCameraFileMask);
    EXPECT_TRUE(listing.error);
    EXPECT_TRUE(listing.names.empty());
    EXPECT_FALSE(ListFolderFiles(folder.path(), kCameraFileMask).error) << "empty, not unreadable";
}

TEST(FolderListingWindowsTest, SubFoldersWithoutHiddenOnes) {
    test::TempFolder folder;
    folder.MakeFolder("出力");
    folder.MakeFolder("B");
    folder.MakeFolder("a");
    SetAttributes(folder.MakeFolder("hidden"), FILE_ATTRIBUTE_HIDDEN);
    test::WriteFileBytes(folder.Join("file"), {1});
    // Only folders are listed, the hidden one left out, ordered without regard to case: "a" before
    // "B".
    EXPECT_EQ(ListSubFolders(folder.path()).names, (Names{"a", "B", "出力"}));
    EXPECT_TRUE(IsExistingFolder(folder.Join("出力")));
    EXPECT_FALSE(IsExistingFolder(folder.Join("file")));
}

}  // namespace
}  // namespace kadoro
