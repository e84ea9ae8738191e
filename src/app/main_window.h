// The main window put together: its controls, the folder panel, the conversion run, the marked-file
// operations, the settings file and the viewer remote control.
#pragma once

#include <memory>
#include <string>

#include "app/conversion_run.h"
#include "forms/form1.h"
#include "forms/panel_folders.h"
#include "folders/folder_panel.h"
#include "viewer/browse_mode.h"
#include "viewer/marked_file_operations.h"
#include "viewer/viewer_link.h"
#include "viewer/viewer_navigation.h"

namespace kadoro {

class MessageBoxes;
class Sleeper;
class ViewerChannel;

class MainWindow {
public:
    // Builds the window and restores the settings file at settingsPath, as at every start. The
    // viewer is reached through channel; the link's pauses go through sleeper.
    MainWindow(MessageBoxes& boxes, std::string settingsPath, ViewerChannel& channel,
               Sleeper& sleeper);
    ~MainWindow();

    TForm1& form() { return form_; }
    FolderPanel& folders() { return folders_; }
    ViewerLink& viewerLink() { return link_; }
    ViewerNavigation& navigation() { return navigation_; }
    BrowseMode& browseMode() { return browse_; }

private:
    class PanelSettings;

    TForm1 form_;
    FolderPanel folders_;
    ConversionRun run_;
    MarkedFileOperations markedFiles_;
    ViewerLink link_;
    ViewerNavigation navigation_;
    BrowseMode browse_;
    std::unique_ptr<PanelSettings> settings_;
};

}  // namespace kadoro
