// SPDX-License-Identifier: GPL-3.0-or-later
// The camera file kinds by name: each extension in any letter case, nothing for other files, and
// what the table says of each kind.
#include "readers/camera_file_kinds.h"

#include <gtest/gtest.h>

namespace kadoro {
namespace {

TEST(CameraFileKindsTest, KnowsEachKindByItsExtensionInAnyCase) {
    struct Case {
        const char* name;
        std::optional<CameraFileKind> kind;
    };
    for (const Case& c :
         {Case{"P0000001.J6I", CameraFileKind::J6iImage},
          Case{"/card/p0000001.j6i", CameraFileKind::J6iImage},
          Case{"INDEX.Rel", CameraFileKind::RelIndex}, Case{"DSC0001.JPG", CameraFileKind::Jpeg},
          Case{"dsc0001.jpeg", CameraFileKind::Jpeg}, Case{"photo.j6i.bak", std::nullopt},
          Case{"J6I", std::nullopt}, Case{"/card.J6I/readme", std::nullopt},
          Case{"", std::nullopt}}) {
        EXPECT_EQ(CameraFileKindOf(c.name), c.kind) << c.name;
    }
}

TEST(CameraFileKindsTest, OnlyTheIndexIsSteppedOverAndReadRecordByRecord) {
    for (const CameraFileKind kind :
         {CameraFileKind::J6iImage, CameraFileKind::RelIndex, CameraFileKind::Jpeg}) {
        const bool index = kind == CameraFileKind::RelIndex;
        EXPECT_EQ(RowOf(kind).viewerStepsOver, index);
        EXPECT_EQ(RowOf(kind).runReadsWhole, !index);
        EXPECT_EQ(RowOf(kind).kind, kind);
    }
}

}  // namespace
}  // namespace kadoro
