// SPDX-License-Identifier: GPL-3.0-or-later
// The viewer state following the source file list.
#pragma once

namespace kadoro {

class SourceFileList;
class ViewerState;

// A list filled anew (another folder, another mask, a re-read) starts the steps from its first
// entry; a move of its current entry makes the next step start there.
void FollowFileList(ViewerState& state, SourceFileList& files);

}  // namespace kadoro
