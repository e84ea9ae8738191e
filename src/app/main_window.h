// SPDX-License-Identifier: GPL-3.0-or-later
// The main window put together: its form, the folder panel, the background jobs (the conversion
// run and the copy and move of marked files), the deletion of marked files, the settings file and
// the viewer remote control.
//
// Ownership: MainWindow holds its form and every part as members, declared in the order in which
// they depend on one another, so that they go in the reverse order; no part has a QObject parent.
#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "channel/viewer_channel_worker.h"
#include "folders/folder_panel.h"
#include "folders/marked_file_deletion.h"
#include "folders/source_file_list.h"
#include "forms/form1.h"
#include "jobs/conversion_run.h"
#include "jobs/job_runner.h"
#include "jobs/marked_file_transfers.h"
#include "viewer/browse_mode.h"
#include "viewer/viewer_link.h"
#include "viewer/viewer_navigation.h"
#include "viewer/viewer_state.h"
#include "viewer/viewer_window_moves.h"

namespace kadoro {

class MessageBoxes;
class ViewerChannel;

class MainWindow {
public:
    // Builds the window and restores the settings file at settingsPath, as at every start. The
    // viewer is reached through channel, on a thread of its own; pause is how long the link
    // gives the viewer to act before it looks at the viewer's window.
    MainWindow(MessageBoxes& boxes, std::string settingsPath,
               std::unique_ptr<ViewerChannel> channel,
               std::chrono::milliseconds pause = kViewerPause);
    ~MainWindow();

    TForm1& form() { return form_; }
    ViewerState& viewerState() { return state_; }
    SourceFileList& sourceFiles() { return files_; }
    FolderPanel& folders() { return folders_; }
    ViewerLink& viewerLink() { return link_; }
    BrowseMode& browseMode() { return browse_; }

private:
    class PanelSettings;
    // Tests reach the viewer's worker through it, to wait for the requests given so far.
    friend class MainWindowTestAccess;

    TForm1 form_;
    ViewerState state_;
    ViewerChannelWorker viewer_;
    JobRunner jobs_;
    SourceFileList files_;
    FolderPanel folders_;
    ConversionRun run_;
    MarkedFileTransfers markedFiles_;
    MarkedFileDeletion markedDeletion_;
    ViewerLink link_;
    ViewerNavigation navigation_;
    BrowseMode browse_;
    std::unique_ptr<PanelSettings> settings_;
};

}  // namespace kadoro
