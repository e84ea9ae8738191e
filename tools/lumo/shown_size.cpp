// SPDX-License-Identifier: GPL-3.0-or-later
// The decoded size of a shown image.
#include "shown_size.h"

#include <algorithm>
#include <cmath>

namespace kadoro::lumo {

int ClampZoomPercent(std::int64_t percent) {
    return static_cast<int>(std::clamp<std::int64_t>(percent, kMinZoomPercent, kMaxZoomPercent));
}

QSize DecodedSize(QSize original, QSize viewport, std::optional<int> zoomPercent,
                  int quarterTurns) {
    // A size with a zero or negative side comes back unchanged.
    if (original.isEmpty()) return original;
    const double width = original.width();
    const double height = original.height();
    double scale = 1.0;
    if (zoomPercent) {
        // A zoom rate overrides fitting: 250 gives a scale of 2.5.
        scale = ClampZoomPercent(*zoomPercent) / 100.0;
    } else if (!viewport.isEmpty()) {
        // For example, 4000×3000 turned once in an 800×600 viewport is shown as 3000×4000, so
        // scale = min(1, 800/3000, 600/4000) = 0.15, giving 600×450.
        const bool turned = quarterTurns % 2 != 0;
        const double shownWidth = turned ? height : width;
        const double shownHeight = turned ? width : height;
        scale = std::min({1.0, viewport.width() / shownWidth, viewport.height() / shownHeight});
    }
    const double pixels = width * scale * height * scale;
    if (pixels > static_cast<double>(kMaxShownPixels)) {
        // The scale shrinks by the square root so that width × height lands at the budget and the
        // shape is kept.
        scale *= std::sqrt(static_cast<double>(kMaxShownPixels) / pixels);
    }
    // floor keeps the result within the budget; max keeps each side at least 1.
    return QSize(std::max(1, static_cast<int>(std::floor(width * scale))),
                 std::max(1, static_cast<int>(std::floor(height * scale))));
}

}  // namespace kadoro::lumo
