// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures encoded in code, for the tests that have lumo show them.
#pragma once

#include "support/fixture_files.h"

namespace kadoro::test {

// A JPEG of width × height: a colour gradient, so that it compresses like a photograph.
Bytes EncodedJpeg(int width, int height);

// EncodedJpeg with an Exif segment that gives only its orientation (1 to 8; 6 and 8: the camera
// was held upright, so the stored picture lies on its side).
Bytes EncodedJpegWithOrientation(int width, int height, int orientation);

// A .J6I file whose JPEG data (EncodedJpeg) starts gap bytes after its header's end.
Bytes J6iWithJpeg(int width, int height, std::size_t gap = 0);

}  // namespace kadoro::test
