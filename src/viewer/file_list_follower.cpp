// Connecting the folder panel's list changes to the viewer state.
#include "viewer/file_list_follower.h"

#include "folders/folder_panel.h"
#include "viewer/viewer_state.h"

namespace kadoro {

void FollowFileList(ViewerState& state, FolderPanel& panel) {
    QObject::connect(&panel, &FolderPanel::fileListFilled, &state, &ViewerState::ResetEntries);
    QObject::connect(&panel, &FolderPanel::currentEntryChanged, &state, &ViewerState::Unset);
}

}  // namespace kadoro
