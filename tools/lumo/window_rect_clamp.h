// SPDX-License-Identifier: GPL-3.0-or-later
// Holding a requested window rectangle to the available geometry of the screens.
#pragma once

#include <QList>
#include <QRect>
#include <QSize>

#include "channel/viewer_protocol.h"

namespace kadoro::lumo {

// The area a window is held to when no screen has an available geometry.
inline constexpr QRect kAreaWithoutScreens{0, 0, 1024, 768};

// Where a window goes that is asked for the outer rectangle `asked` (any int values: sizes of
// zero or below, and rectangles whose right or bottom edge lies beyond the int range, included).
//
// It goes onto one screen: the one whose area (its available geometry; screenAreas lists them,
// the primary screen first) holds the largest part of the asked rectangle, or, when none holds
// any of it, the nearest one; on a tie the earlier one. Empty areas are passed over. The size is
// held to at least `minimum` and at most the area's size; then the rectangle is moved the least
// distance that brings it wholly into the area, so that a rectangle that fits keeps its place.
// Only a `minimum` larger than the area makes the window stick out (from the area's top left).
// All arithmetic is 64-bit.
QRect ClampWindowRect(const RequestedRect& asked, const QList<QRect>& screenAreas, QSize minimum);

}  // namespace kadoro::lumo
