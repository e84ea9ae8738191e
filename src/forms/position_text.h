// SPDX-License-Identifier: GPL-3.0-or-later
// The position label's text: the shown entry's number, a slash and the number of entries.
#pragma once

#include <QString>

namespace kadoro {

// shownIndex is the position (-1 when unset, which reads as 0).
inline QString PositionText(int shownIndex, int count) {
    return QStringLiteral("%1/%2").arg(shownIndex + 1).arg(count);
}

}  // namespace kadoro
