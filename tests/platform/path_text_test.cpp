// SPDX-License-Identifier: GPL-3.0-or-later
// Folder and file-name texts: joining a folder and a name, folder texts and their parts.
#include "platform/path_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kadoro {
namespace {

// The root already ends in a separator, so the name follows it directly; a trailing separator on
// "/media/card/" is not doubled.
TEST(JoinFolderPathTest, JoinsRootsDirectlyAndOthersWithOneSeparator) {
    EXPECT_EQ(JoinFolderPath("/", "a.jpg"), "/a.jpg");
    EXPECT_EQ(JoinFolderPath("/photo", "a.jpg"), "/photo/a.jpg");
    EXPECT_EQ(JoinFolderPath("/media/card/", "a.jpg"), "/media/card/a.jpg");
}

// A root keeps one separator: "//" becomes "/". Separators inside a path stay in the text, but
// empty parts give no name: "/media//card" yields media and card. Relative and empty texts are not
// absolute, so FolderNamesBelow is checked only for absolute ones.
TEST(FolderTextTest, RootsKeepTheirSeparatorAndNamesComeApartBelowTheRoot) {
    struct Case {
        const char* path;
        const char* withoutTrailing;
        bool absolute;
        std::vector<std::string> namesBelowRoot;
    };
    for (const Case& c : {Case{"/", "/", true, {}}, Case{"//", "/", true, {}},
                          Case{"/media/card/", "/media/card", true, {"media", "card"}},
                          Case{"/media//card", "/media//card", true, {"media", "card"}},
                          Case{"photo/", "photo", false, {}}, Case{"", "", false, {}}}) {
        EXPECT_EQ(WithoutTrailingSeparators(c.path), c.withoutTrailing) << c.path;
        EXPECT_EQ(IsAbsolutePath(c.path), c.absolute) << c.path;
        if (c.absolute) {
            EXPECT_EQ(FolderNamesBelow("/", c.path), c.namesBelowRoot) << c.path;
        }
    }
    // The names below a base are the parts after it, in order; the base itself gives none.
    EXPECT_EQ(FolderNamesBelow("/media/card", "/media/card/DCIM/100OLYMP"),
              (std::vector<std::string>{"DCIM", "100OLYMP"}));
    EXPECT_TRUE(FolderNamesBelow("/media/card", "/media/card").empty());
}

}  // namespace
}  // namespace kadoro
