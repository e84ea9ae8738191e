// SPDX-License-Identifier: GPL-3.0-or-later
// Holding a requested window rectangle to the available geometry of the screens.
#include "window_rect_clamp.h"

#include <algorithm>
#include <cstdint>

namespace kadoro::lumo {
namespace {

// One axis of a rectangle: [start, start + length), wide enough for any int start and length.
struct Extent {
    std::int64_t start = 0;
    std::int64_t length = 0;

    std::int64_t end() const { return start + length; }
};

Extent Horizontal(const QRect& rect) {
    return {rect.left(), rect.width()};
}

Extent Vertical(const QRect& rect) {
    return {rect.top(), rect.height()};
}

std::int64_t Overlap(Extent a, Extent b) {
    return std::max<std::int64_t>(0, std::min(a.end(), b.end()) - std::max(a.start, b.start));
}

std::int64_t Gap(Extent a, Extent b) {
    return std::max<std::int64_t>({0, b.start - a.end(), a.start - b.end()});
}

// The length held to [minimum, area's length], then the start moved the least distance that
// keeps it inside the area; a minimum longer than the area starts at the area's start.
Extent HoldWithin(Extent asked, Extent area, std::int64_t minimum) {
    const std::int64_t length = std::max(minimum, std::min(asked.length, area.length));
    const std::int64_t start = std::max(area.start, std::min(asked.start, area.end() - length));
    return {start, length};
}

// The area the asked rectangle mostly lies on, else the nearest one; none when all are empty.
const QRect* ChosenArea(Extent askedX, Extent askedY, const QList<QRect>& areas) {
    const QRect* best = nullptr;
    std::int64_t bestOverlap = 0;
    std::int64_t bestGap = 0;
    for (const QRect& area : areas) {
        if (area.isEmpty()) continue;
        // Each factor is at most an area's int size, so the product fits.
        const std::int64_t overlap =
            Overlap(askedX, Horizontal(area)) * Overlap(askedY, Vertical(area));
        const std::int64_t gap = Gap(askedX, Horizontal(area)) + Gap(askedY, Vertical(area));
        const bool better = best == nullptr || overlap > bestOverlap ||
                            (overlap == 0 && bestOverlap == 0 && gap < bestGap);
        if (better) {
            best = &area;
            bestOverlap = overlap;
            bestGap = gap;
        }
    }
    return best;
}

}  // namespace

QRect ClampWindowRect(const RequestedRect& asked, const QList<QRect>& screenAreas, QSize minimum) {
    const std::int64_t minimumWidth = std::max(1, minimum.width());
    const std::int64_t minimumHeight = std::max(1, minimum.height());
    // A size below the minimum still marks where the window was asked to go.
    const Extent askedX{asked.left, std::max<std::int64_t>(asked.width, minimumWidth)};
    const Extent askedY{asked.top, std::max<std::int64_t>(asked.height, minimumHeight)};

    const QRect* chosen = ChosenArea(askedX, askedY, screenAreas);
    const QRect area = chosen != nullptr ? *chosen : kAreaWithoutScreens;
    const Extent x = HoldWithin(askedX, Horizontal(area), minimumWidth);
    const Extent y = HoldWithin(askedY, Vertical(area), minimumHeight);
    // Every value now lies within the area, or is the minimum from its start: all fit an int.
    return QRect(static_cast<int>(x.start), static_cast<int>(y.start), static_cast<int>(x.length),
                 static_cast<int>(y.length));
}

}  // namespace kadoro::lumo
