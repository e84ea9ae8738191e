// SPDX-License-Identifier: GPL-3.0-or-later
// The Exif lines of a JPEG file's information report.
#pragma once

#include "common/log_sink.h"
#include "readers/exif_facts.h"

namespace kadoro {

// Shooting date and time, maker, model, pixel size, exposure time, aperture, ISO speed, focal
// length and orientation; "不明" for each the block does not hold.
void AppendExifLines(const ExifFacts& facts, LogSink& log);

}  // namespace kadoro
