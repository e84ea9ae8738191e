// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the camera files that the comparison of kadoro-cli.exe with the Linux build converts:
// every file kind, Japanese names, a taken name, a JPEG without a date.
// Usage: kadoro_write_cli_fixtures.exe FOLDER
#include <cstdio>

#include "platform/path_text.h"
#include "support/fixture_files.h"
#include "support/j6i_fixture.h"
#include "support/jpeg_fixture.h"
#include "support/rel_fixture.h"

// Takes exactly one argument, the folder to write into; an exception thrown by any writer is
// printed and ends the program with 1.
int main(int argc, char** argv) {
    using namespace kadoro;
    using namespace kadoro::test;
    if (argc != 2) {
        std::fprintf(stderr, "usage: kadoro_write_cli_fixtures FOLDER\n");
        return 64;
    }
    const std::string folder = argv[1];
    // Each name is joined to the folder with JoinFolderPath.
    const auto at = [&](const char* name) { return JoinFolderPath(folder, name); };
    try {
        WriteJ6iFile(at("P0000012.J6I"));
        // Differs from the default fixture only in its date bytes.
        J6iFixture other;
        other.date = {0x98, 0x02, 0x28, 0x23, 0x59, 0x58};
        WriteJ6iFile(at("写真0000034.j6i"), other);
        // These three images are the ones the index below refers to: one as a single image, two as
        // a group.
        WriteJ6iFile(at("P0000001.J6I"));
        WriteJ6iFile(at("P0000002.J6I"), other);
        WriteJ6iFile(at("P0000003.J6I"));
        RelFixture index;
        index.records = {SingleImage("P0000001"), Group({"P0000002", "P0000003"})};
        WriteRelFile(at("旅行.REL"), index);
        WriteJpegWithCameraText(at("カメラ0001.JPG"),
                                CameraTextBlock("OLYMPUS OPTICAL CO.,LTD.",
                                                {"TimeDate=880293909", "ImageSize=1280-960"}));
        // The camera text has no TimeDate entry; the file's last write time is set to a fixed
        // value instead.
        WriteJpegWithCameraText(at("nodate.jpg"),
                                CameraTextBlock("Sanyo Electric", {"ImageSize=640-480"}));
        SetLastWriteTime(at("nodate.jpg"), 852077089);
        // A .J6I name over bytes that WriteJ6iFile did not write.
        WriteFileBytes(at("broken.J6I"), Bytes(100, 0x80));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
