// Wiring the main window's parts together.
#include "app/main_window.h"

#include "app/message_boxes.h"
#include "app/settings_file.h"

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

MainWindow::MainWindow(MessageBoxes& boxes, std::string settingsPath, ViewerChannel& channel,
                       Sleeper& sleeper)
    : folders_(form_, boxes),
      run_(form_, boxes,
           {[this] { return folders_.SourceFolder(); },
            [this] { return folders_.DestinationFolder(); }, [this] { folders_.RereadFileList(); },
            [this](int row) { return folders_.FileNameAt(row); }}),
      link_(form_, channel, sleeper, boxes, Folders()),
      navigation_(form_, channel, Folders()),
      browse_(form_, channel, navigation_),
      settings_(std::make_unique<PanelSettings>(folders_)) {
    LoadSettings(settingsPath, *settings_, *form_.CheckBox5, *form_.ComboBox1, boxes, &form_);
    // The exit buttons write the settings; a file that cannot be written keeps the window open.
    // Both end a running viewer first; only the exit buttons write the settings.
    form_.BeforeExit = [this, &boxes, path = std::move(settingsPath)] {
        link_.ShutDownViewer(true);
        return SaveSettings(path, *settings_, *form_.CheckBox5, *form_.ComboBox1, boxes, &form_);
    };
    form_.OnCloseForm = [this] { link_.ShutDownViewer(false); };
}

MainWindow::~MainWindow() = default;

PanelFolders MainWindow::Folders() {
    return {[this] { return folders_.SourceFolder(); },
            [this] { return folders_.DestinationFolder(); }, [this] { folders_.RereadFileList(); },
            [this](int row) { return folders_.FileNameAt(row); }};
}

}  // namespace kadoro
