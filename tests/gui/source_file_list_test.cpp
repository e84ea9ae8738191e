// SPDX-License-Identifier: GPL-3.0-or-later
// The source file list on its own widget: native names kept through display, marks, index files,
// a failed listing that leaves the list alone, and the requests to open the current entry.
#include "folders/source_file_list.h"

#include <QListWidget>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>
#include "support/fixture_files.h"
#include "support/temp_folder.h"

namespace kadoro {
namespace {

using Names = std::vector<std::string>;

class SourceFileListTest : public testing::Test {
protected:
    SourceFileListTest() {
        view_.setSelectionMode(QAbstractItemView::ExtendedSelection);  // as the main window's
    }

    Names AllNames() const {
        Names names;
        for (int row = 0; row < files_.count(); ++row)
            names.push_back(files_.NameAt(row));
        return names;
    }

    test::TempFolder folder_;
    QListWidget view_;
    SourceFileList files_{view_, "*.J6I;*.REL;*.JPG"};
};

TEST_F(SourceFileListTest, ReadsTheFolderThroughItsMaskKeepingEveryNamesBytes) {
    // "\x8e\x42" is no valid text here: it is shown somehow, and given back as it was.
    for (const char* name : {"P0000002.J6I", "INDEX.REL", "notes.txt", "\x8e\x42.JPG"})
        test::WriteFileBytes(folder_.Join(name), {1});
    QSignalSpy filled(&files_, &SourceFileList::filled);

    ASSERT_FALSE(files_.Read(folder_.path()));
    EXPECT_EQ(AllNames(), (Names{"INDEX.REL", "P0000002.J6I", "\x8e\x42.JPG"}));
    EXPECT_EQ(files_.PathAt(2), folder_.path() + "/\x8e\x42.JPG");
    EXPECT_EQ(files_.NameAt(3), "") << "no such row";
    EXPECT_TRUE(files_.StepsOverAt(0));
    EXPECT_FALSE(files_.StepsOverAt(1));
    ASSERT_EQ(filled.count(), 1);
    EXPECT_EQ(filled.front().front().toInt(), 3);

    // A folder that cannot be listed leaves the list and its folder as they were.
    EXPECT_TRUE(files_.Read(folder_.Join("gone")));
    EXPECT_EQ(files_.count(), 3);
    EXPECT_EQ(files_.folder(), folder_.path());
    EXPECT_EQ(filled.count(), 1);
}

TEST_F(SourceFileListTest, MarksAreTheWidgetsSelectionAndGoWithAFreshListing) {
    files_.Show(folder_.path(), {"A.J6I", "B.J6I", "C.J6I"});
    EXPECT_FALSE(files_.AnyMarked());
    files_.ToggleMark(0);
    view_.item(2)->setSelected(true);  // marked by a click
    EXPECT_TRUE(files_.AnyMarked());
    const std::vector<FileListEntry> entries = files_.Entries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].name, "A.J6I");
    EXPECT_TRUE(entries[0].selected);
    EXPECT_FALSE(entries[1].selected);
    EXPECT_TRUE(entries[2].selected);

    files_.ToggleMark(0);
    EXPECT_FALSE(files_.IsMarked(0));
    files_.MarkAll();
    EXPECT_TRUE(files_.IsMarked(1));
    files_.Show(folder_.path(), {"A.J6I", "B.J6I"});
    EXPECT_FALSE(files_.AnyMarked()) << "a fresh listing has no marks";
    files_.MarkAll();
    files_.UnmarkAll();
    EXPECT_FALSE(files_.AnyMarked());
}

TEST_F(SourceFileListTest, EnterAndDoubleClickAskToOpenTheCurrentEntry) {
    files_.Show(folder_.path(), {"A.J6I", "B.J6I"});
    QSignalSpy opened(&files_, &SourceFileList::openRequested);
    QSignalSpy moved(&files_, &SourceFileList::currentRowChanged);
    view_.setCurrentRow(1);
    EXPECT_EQ(files_.currentRow(), 1);
    EXPECT_EQ(moved.count(), 1);

    QTest::keyClick(&view_, Qt::Key_Return);
    QTest::keyClick(&view_, Qt::Key_A);
    emit view_.itemDoubleClicked(view_.item(1));
    EXPECT_EQ(opened.count(), 2);
}

}  // namespace
}  // namespace kadoro
