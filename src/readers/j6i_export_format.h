// SPDX-License-Identifier: GPL-3.0-or-later
// A .J6I file as a standard JPEG file that keeps the original inside, and the way back.
#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "readers/j6i_picture.h"

namespace kadoro {

// Layout of an exported file:
//   FF D8                      start of image
//   APP1  "Exif\0\0" ...       DateTimeOriginal and DateTimeDigitized of the shot (left out
//                              when the header's date is no calendar date)
//   APP10 "Kadoro J6I\0" ...   one or more: the original's other bytes and its name
//   ...                        the picture's bytes after its start-of-image marker, unchanged,
//                              up to and including its end-of-image marker
// The APP10 segments each carry their index and the count, then a chunk of the record:
//   u8 version (1), u16 name length, name, u32 prefix length, prefix (everything before the
//   picture), u32 picture length, u32 suffix length, suffix (everything after the picture),
//   u32 size and u32 CRC-32 of the whole original; integers big-endian.

// No exported file is larger than this: a little over twice the largest .J6I a camera wrote.
inline constexpr std::size_t kMaxJ6iExportBytes = std::size_t{160} << 20;

// Whether the file's first bytes begin as an exported file does (its start marker, an optional
// Exif segment, then the first segment that keeps the original): a cheap test before a file is
// read whole to rebuild its original.
bool BeginsLikeJ6iExport(std::span<const std::uint8_t> firstBytes);

// The exported file's bytes: nothing when the Exif block cannot be made (a build without the
// Exif library). picture must be the bounds FindJ6iPicture gave for original.
std::optional<std::vector<std::uint8_t>> BuildJ6iExport(std::span<const std::uint8_t> original,
                                                        const PictureBounds& picture,
                                                        const std::string& originalName,
                                                        const std::optional<std::tm>& shotTime);

struct J6iOriginal {
    std::string name;
    std::vector<std::uint8_t> bytes;
};

// The original rebuilt from an exported file's bytes; nothing when the file holds no complete
// original, or what it rebuilds does not match the size and checksum recorded with it (the
// picture was changed since). The name is checked to be a bare file name.
std::optional<J6iOriginal> RebuildJ6iOriginal(std::span<const std::uint8_t> exported);

// Whether the exported bytes rebuild exactly this original under this name; compared byte for
// byte, so the recorded checksum is not needed.
bool ExportGivesBack(std::span<const std::uint8_t> exported, std::span<const std::uint8_t> original,
                     const std::string& name);

// Whether the name may be written into a folder as it stands: not empty, no folder separator,
// no NUL or other control byte, not "." or "..", at most 255 bytes.
bool IsBareFileName(const std::string& name);

}  // namespace kadoro
