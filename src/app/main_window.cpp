// Wiring the main window's parts together.
#include "app/main_window.h"

#include "app/settings_file.h"
#include "app/settings_restore.h"
#include "forms/message_boxes.h"

namespace kadoro {
namespace {

PanelFolders FoldersOf(FolderPanel& panel) {
    return {[&panel] { return panel.SourceFolder(); },
            [&panel] { return panel.DestinationFolder(); }, [&panel] { panel.RereadFileList(); }};
}

}  // namespace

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

MainWindow::MainWindow(MessageBoxes& boxes, std::string settingsPath, ViewerChannel& channel,
                       Sleeper& sleeper)
    : folders_(form_, boxes),
      run_(form_, boxes, FoldersOf(folders_)),
      markedFiles_(form_, boxes, FoldersOf(folders_)),
      link_(form_, channel, sleeper, boxes, FoldersOf(folders_)),
      navigation_(form_, channel, FoldersOf(folders_)),
      browse_(form_, channel, navigation_),
      settings_(std::make_unique<PanelSettings>(folders_)) {
    if (const std::optional<Settings> saved = ReadSettings(settingsPath)) {
        RestoreSettings(*saved, *settings_, *form_.CheckBox5, *form_.ComboBox1, boxes, &form_);
    }
    // The exit buttons end a running viewer, then write the settings; a file that cannot be
    // written keeps the window open. Any other close only ends the viewer.
    form_.BeforeExit = [this, &boxes, path = std::move(settingsPath)] {
        link_.ShutDownViewer(true);
        return SaveSettings(path,
                            CurrentSettings(*settings_, form_.CheckBox5->isChecked(),
                                            form_.ComboBox1->currentIndex()),
                            boxes, &form_);
    };
    form_.OnCloseForm = [this] { link_.ShutDownViewer(false); };
}

MainWindow::~MainWindow() = default;

}  // namespace kadoro
