// SPDX-License-Identifier: GPL-3.0-or-later
// Connecting the folder panel's list changes to the viewer state.
#include "viewer/file_list_follower.h"

#include "folders/source_file_list.h"
#include "viewer/viewer_state.h"

namespace kadoro {

void FollowFileList(ViewerState& state, SourceFileList& files) {
    QObject::connect(&files, &SourceFileList::filled, &state, &ViewerState::ResetEntries);
    QObject::connect(&files, &SourceFileList::currentRowChanged, &state, &ViewerState::Unset);
}

}  // namespace kadoro
