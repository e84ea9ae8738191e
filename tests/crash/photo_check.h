// SPDX-License-Identifier: GPL-3.0-or-later
// The photographs of a crash test and the check of a crash state: no photograph lost, no name
// in the destination holding bytes that are not a photograph.
#pragma once

#include <string>
#include <vector>

#include "support/fixture_files.h"

namespace kadoro::crash {

struct Photograph {
    std::string name;  // its name in the source folder
    test::Bytes bytes;
};

// count .J6I photographs of some tens of KB, each with its own date and its own image bytes
// throughout, so that no block of one can pass for a block of another. With jpegInside those
// bytes are laid out as a JPEG picture, as an export to JPEG needs them.
std::vector<Photograph> MakePhotographs(int count, bool jpegInside = false);
void WritePhotographs(const std::vector<Photograph>& photos, const std::string& folder);

struct PhotoCheckResult {
    // Source names of photographs found nowhere, marked when their bytes are only in lost+found
    // (where fsck puts files it found without a name).
    std::vector<std::string> lostPhotos;
    std::vector<std::string> badNames;  // destination names and what is wrong with them

    bool ok() const { return lostPhotos.empty() && badNames.empty(); }
    std::string Describe() const;
};

// Every photograph must be at its source name with its bytes or, with its bytes, under some
// visible name in the destination folder; every visible regular file of the destination must
// hold the bytes of a photograph, or be an export to JPEG that gives one back whole. Hidden
// ".kadoro-copy-*" files are the copy's temporaries: they neither count as a photograph kept nor as
// a bad name. A photograph in lost+found is lost to its user; the report says so. Missing folders
// count as empty.
PhotoCheckResult CheckPhotographs(const std::vector<Photograph>& photos,
                                  const std::string& sourceFolder,
                                  const std::string& destinationFolder,
                                  const std::string& lostAndFoundFolder);

}  // namespace kadoro::crash
