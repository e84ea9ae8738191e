// The viewer state following the source file list.
#pragma once

namespace kadoro {

class FolderPanel;
class ViewerState;

// A list filled anew (another folder, another mask, a re-read) starts the steps from its first
// entry; a move of its current entry makes the next step start there.
void FollowFileList(ViewerState& state, FolderPanel& panel);

}  // namespace kadoro
