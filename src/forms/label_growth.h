// SPDX-License-Identifier: GPL-3.0-or-later
// Labels that widen to their text, keeping their place, where the design gave them a fixed width.
#pragma once

class QLabel;

namespace kadoro {

// From now on the label is as wide as its text whenever the text is wider than the label's
// current geometry, and back to that width when the text fits again; its left edge, top, height
// and alignment stay. A widened label lies over its neighbours, on its own background, without
// taking their clicks. The label's parent must have no layout of its own: the label is placed
// through one that this adds to the parent.
void GrowWithText(QLabel& label);

}  // namespace kadoro
