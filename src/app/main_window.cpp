// SPDX-License-Identifier: GPL-3.0-or-later
// Wiring the main window's parts together.
#include "app/main_window.h"

#include "app/settings_file.h"
#include "app/settings_restore.h"
#include "common/system_texts.h"
#include "forms/message_boxes.h"
#include "viewer/file_list_follower.h"
#include "viewer/viewer_state_views.h"

namespace kadoro {

// The settings file's view of the folder panel.
class MainWindow::PanelSettings : public SettingsPanel {
public:
    explicit PanelSettings(FolderPanel& panel) : panel_(panel) {}

    std::string Drive(PanelSide side) const override {
        return side == PanelSide::Source ? panel_.SourceDrive() : panel_.DestinationDrive();
    }
    std::string Folder(PanelSide side) const override {
        return side == PanelSide::Source ? panel_.SourceFolder() : panel_.DestinationFolder();
    }
    void PickDrive(PanelSide side, const std::string& root) override {
        if (side == PanelSide::Source) {
            panel_.SetSourceDrive(root);
        } else {
            panel_.SetDestinationDrive(root);
        }
    }
    bool EnterFolder(PanelSide side, const std::string& folder) override {
        return side == PanelSide::Source ? panel_.SetSourceFolder(folder)
                                         : panel_.SetDestinationFolder(folder);
    }

private:
    FolderPanel& panel_;
};

MainWindow::MainWindow(MessageBoxes& boxes, std::string settingsPath,
                       std::unique_ptr<ViewerChannel> channel, std::chrono::milliseconds pause)
    : viewer_(std::move(channel)),
      jobs_(form_),
      files_(*form_.sourceFileList(), texts::kStartMask),
      folders_(form_, files_, boxes),
      run_(form_, jobs_, boxes, files_, folders_),
      markedFiles_(form_, jobs_, boxes, files_, folders_),
      markedDeletion_(form_, jobs_.log(), boxes, files_, folders_),
      link_(form_, state_, viewer_, boxes, pause),
      navigation_(form_, state_, viewer_, files_, pause),
      browse_(form_, state_, viewer_, navigation_),
      settings_(std::make_unique<PanelSettings>(folders_)) {
    ShowViewerStateIn(state_, *form_.positionLabel(), *form_.zoomBox());
    FollowFileList(state_, files_);
    // The deletion writes to the jobs' log and asks on the window's thread: never beside a job.
    QObject::connect(form_.actions().deleteMarked, &QAction::triggered, &markedDeletion_, [this] {
        if (!jobs_.Running()) markedDeletion_.DeleteMarked();
    });
    state_.ResetEntries(files_.count());

    if (const std::optional<Settings> saved = ReadSettings(settingsPath)) {
        RestoreSettings(*saved, *settings_, *form_.saveStateBox(), *form_.schemeBox(),
                        {*form_.skipIdenticalBox(), *form_.toJpegBox()}, boxes, &form_);
    }
    // The exit buttons end a running viewer, then write the settings; a file that cannot be
    // written keeps the window open. Any other close only ends the viewer.
    form_.BeforeExit = [this, &boxes, path = std::move(settingsPath)] {
        link_.ShutDownViewer(true);
        return SaveSettings(path,
                            CurrentSettings(*settings_, form_.saveStateBox()->isChecked(),
                                            form_.schemeBox()->currentIndex(),
                                            {*form_.skipIdenticalBox(), *form_.toJpegBox()}),
                            boxes, &form_);
    };
    // The close box during a job stops the job after the file at hand, as its cancel button
    // does, and the window stays with the job's log and closing box.
    form_.KeepOpen = [this] {
        if (!jobs_.Running()) return false;
        jobs_.RequestStop();
        return true;
    };
    form_.OnCloseForm = [this] { link_.ShutDownViewer(false); };
}

MainWindow::~MainWindow() = default;

}  // namespace kadoro
