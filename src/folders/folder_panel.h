// SPDX-License-Identifier: GPL-3.0-or-later
// The folder panel: the source and destination drive boxes and folder lists, the source file list,
// the new-folder controls and the swap, over the controls of the main window.
#pragma once

#include <QObject>

#include <map>
#include <string>
#include <system_error>
#include <vector>

class QComboBox;
class QListWidget;
class QListWidgetItem;

namespace kadoro {

class MessageBoxes;
class SourceFileList;
class TForm1;

class FolderPanel : public QObject {
    Q_OBJECT

public:
    // Connects the controls and puts both pairs on the process's current folder; the source
    // pair's files go into files.
    FolderPanel(TForm1& form, SourceFileList& files, MessageBoxes& boxes);

    // Current folders as folder strings (absolute, no trailing separator except "/").
    std::string SourceFolder() const;
    std::string DestinationFolder() const;
    // Roots of the volumes the drive boxes show.
    std::string SourceDrive() const;
    std::string DestinationDrive() const;

    // Picks a drive box's volume as the user would, the inaccessible-drive message included.
    // False when the pair stays on its previous volume.
    bool SetSourceDrive(const std::string& root);
    bool SetDestinationDrive(const std::string& root);
    // Makes folder the pair's current folder (its volume follows). False, with no message and no
    // change, when folder is not absolute or cannot be read.
    bool SetSourceFolder(const std::string& folder);
    bool SetDestinationFolder(const std::string& folder);

    // Lists the source folder again with the same mask; nothing stays marked. A folder that
    // cannot be read any more is said so, and the pair goes to its nearest readable parent.
    void RereadFileList();

    void SourceDriveChosen();
    void DestinationDriveChosen();
    // The file mask follows "LUMOのｻﾎﾟｰﾄするﾌｧｲﾙを表示する": the viewer's kinds or the camera
    // files.
    void SwitchFileMask();
    // The new-folder name and button work while "新ﾌｫﾙﾀﾞ作成" is checked.
    void SwitchNewFolderControls();
    void MakeNewFolder();
    void SwapFolders();
    void SelectAllFiles();
    void SelectNoFiles();

protected:
    // OnKeyDown of the new folder name field, and the drive lists brought up to date before a drive
    // box opens.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Pair {
        QComboBox* drives;
        QListWidget* folders;
        std::string folder;
        std::string root;  // the volume of folder
        bool isSource;
    };
    struct FolderContents {
        std::vector<std::string> subFolders;
        std::vector<std::string> files;
        std::error_code error;
    };

    void ChangeDrive(Pair& pair);
    bool SetDrive(Pair& pair, const std::string& root);
    bool SetFolder(Pair& pair, const std::string& folder);
    void ActivateFolderItem(Pair& pair, QListWidgetItem* item);

    FolderContents ReadFolder(const Pair& pair, const std::string& folder) const;
    std::error_code EnterFolder(Pair& pair, const std::string& folder);
    void Show(Pair& pair, const std::string& folder, const FolderContents& contents);
    // After a failure: the pair's folder again if it can be read, else its nearest readable parent.
    void Recover(Pair& pair, const std::string& from);
    void InformFolderError(const std::string& folder, std::error_code error);

    std::string SelectedRoot(const QComboBox& drives) const;
    // Selects root in the box; signals tell the handler only when notify is set.
    void SelectRoot(QComboBox& drives, const std::string& root, bool notify);
    void RefreshDriveLists();
    void FillDriveList(QComboBox& drives, const std::string& keep);

    TForm1& form_;
    SourceFileList& files_;
    MessageBoxes& boxes_;
    Pair source_;
    Pair destination_;
    std::vector<std::string> roots_;
    // Each volume's current folder, kept while the program runs (the root until one is set).
    std::map<std::string, std::string> keptFolders_;
};

}  // namespace kadoro
