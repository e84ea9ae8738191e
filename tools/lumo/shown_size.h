// SPDX-License-Identifier: GPL-3.0-or-later
// How large lumo decodes an image: fitted to its window, or at a zoom rate, within a budget.
#pragma once

#include <QSize>

#include <cstdint>
#include <optional>

namespace kadoro::lumo {

inline constexpr int kMinZoomPercent = 1;
inline constexpr int kMaxZoomPercent = 1600;
// The largest image lumo holds decoded: 16 Mi pixels, 64 MiB at 4 bytes a pixel.
inline constexpr std::int64_t kMaxShownPixels = 16 * 1024 * 1024;

// A zoom rate as sent (0, negative or absurd ones included) brought into the range lumo shows.
int ClampZoomPercent(std::int64_t percent);

// The size to decode an image stored at original size to. Without a zoom rate the image, turned
// by quarterTurns, is shrunk to fit viewport keeping its shape (never enlarged); with one it is
// scaled by that percentage. Either way it holds at most kMaxShownPixels and at least 1 × 1. The
// result is in the stored orientation, ready for QImageReader::setScaledSize.
QSize DecodedSize(QSize original, QSize viewport, std::optional<int> zoomPercent, int quarterTurns);

}  // namespace kadoro::lumo
