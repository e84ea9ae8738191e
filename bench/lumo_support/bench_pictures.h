// SPDX-License-Identifier: GPL-3.0-or-later
// Large photograph stand-ins for the viewer benchmarks.
#pragma once

#include <QString>

namespace kadoro::bench {

// Writes count JPEGs P0000000.JPG, P0000001.JPG, ... of width x height into folder: a gradient
// with grain, so that they compress and decode like photographs, and a band that differs from
// file to file.
void WritePictures(const QString& folder, int count, int width, int height);

}  // namespace kadoro::bench
