// SPDX-License-Identifier: GPL-3.0-or-later
// The main window: its controls, named by what they do (each keeps its design name as its
// objectName), and the viewer actions its buttons show. It holds no state of the operations and
// knows none of the parts that carry them out: they connect to its controls and actions.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QWidget>

#include <functional>

#include "forms/viewer_action_set.h"

namespace kadoro {

class TForm1 : public QWidget {
    Q_OBJECT

public:
    explicit TForm1(QWidget* parent = nullptr);

    // The client area as designed, the window's fixed size.
    static constexpr int kClientWidth = 671;
    static constexpr int kClientHeight = 446;

    // The exit path of both exit buttons: runs BeforeExit, then closes the window.
    void Exit();

    // The viewer operations, shown by the viewer group's buttons and the browse-mode toolbar's.
    ViewerActionSet& actions() { return actions_; }

    // Work the exit path does before the window closes (the viewer shutdown and the settings
    // save); returning false keeps the window open. Unset, the window simply closes.
    std::function<bool()> BeforeExit;
    // Asked first on every closing of the window, whichever way it is closed; true keeps the
    // window open (a background job is stopping, and its log stays in view).
    std::function<bool()> KeepOpen;
    // Runs on every closing of the window that goes ahead, before it closes.
    std::function<void()> OnCloseForm;

    // The controls, named by what they do; each keeps its design name as its objectName.

    // Source group "画像ﾌｧｲﾙ ﾌｫﾙﾀﾞ".
    QGroupBox* sourceGroup() const { return sourceGroup_; }
    QComboBox* sourceDriveBox() const { return sourceDriveBox_; }
    QListWidget* sourceFolderList() const { return sourceFolderList_; }
    QListWidget* sourceFileList() const { return sourceFileList_; }    // multi-selection
    QPushButton* selectAllButton() const { return selectAllButton_; }  // "全選択"
    // "LUMOのｻﾎﾟｰﾄするﾌｧｲﾙを表示する": the file mask of the files the viewer shows.
    QCheckBox* viewerFilesBox() const { return viewerFilesBox_; }
    QPushButton* selectNoneButton() const { return selectNoneButton_; }  // "全解除"
    // "同一ﾌｧｲﾙはｽｷｯﾌﾟ": a file whose bytes already stand in the destination is not copied again.
    QCheckBox* skipIdenticalBox() const { return skipIdenticalBox_; }
    QCheckBox* toJpegBox() const { return toJpegBox_; }  // "JPEG変換"

    // Destination group "保存ﾌｫﾙﾀﾞ選択".
    QGroupBox* destinationGroup() const { return destinationGroup_; }
    QComboBox* destinationDriveBox() const { return destinationDriveBox_; }
    QListWidget* destinationFolderList() const { return destinationFolderList_; }
    QLineEdit* newFolderNameEdit() const { return newFolderNameEdit_; }
    QPushButton* createFolderButton() const { return createFolderButton_; }  // "作成"
    QCheckBox* newFolderBox() const { return newFolderBox_; }  // "新ﾌｫﾙﾀﾞ作成"
    QPushButton* swapFoldersButton() const { return swapFoldersButton_; }  // "ﾃﾞｨﾚｸﾄﾘ入替"
    QCheckBox* saveStateBox() const { return saveStateBox_; }              // "現状態保存"

    // On the window itself.
    QPushButton* startButton() const { return startButton_; }        // "変更開始"
    QCheckBox* deleteSourceBox() const { return deleteSourceBox_; }  // "元ﾌｧｲﾙ削除"
    QPushButton* exitButton() const { return exitButton_; }          // "終了"
    QComboBox* schemeBox() const { return schemeBox_; }              // the naming schemes
    QListWidget* logList() const { return logList_; }

    // Viewer group "LUMOｺﾝﾄﾛｰﾗｰ". Every button but the exit shows a viewer action.
    QGroupBox* viewerGroup() const { return viewerGroup_; }
    QToolButton* viewerExitButton() const { return viewerExitButton_; }
    QToolButton* linkButton() const { return linkButton_; }
    QToolButton* unlinkButton() const { return unlinkButton_; }
    QToolButton* browseModeButton() const { return browseModeButton_; }
    QToolButton* zoomOutButton() const { return zoomOutButton_; }
    QToolButton* actualSizeButton() const { return actualSizeButton_; }
    QToolButton* zoomInButton() const { return zoomInButton_; }
    QToolButton* rotateLeftButton() const { return rotateLeftButton_; }
    QToolButton* rotateRightButton() const { return rotateRightButton_; }
    QToolButton* firstButton() const { return firstButton_; }
    QToolButton* previousButton() const { return previousButton_; }
    QToolButton* nextButton() const { return nextButton_; }
    QToolButton* lastButton() const { return lastButton_; }
    QToolButton* markButton() const { return markButton_; }
    QToolButton* copyMarkedButton() const { return copyMarkedButton_; }
    QToolButton* moveMarkedButton() const { return moveMarkedButton_; }
    QToolButton* deleteMarkedButton() const { return deleteMarkedButton_; }
    QLabel* zoomLabel() const { return zoomLabel_; }  // "拡大率"
    QComboBox* zoomBox() const { return zoomBox_; }
    QLabel* positionLabel() const { return positionLabel_; }  // "1/1"
    // The viewer's window watch: every second, stopped until the viewer is first started.
    QTimer* viewerWatchTimer() const { return viewerWatchTimer_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    ViewerActionSet actions_;

    QGroupBox* sourceGroup_ = nullptr;
    QComboBox* sourceDriveBox_ = nullptr;
    QListWidget* sourceFolderList_ = nullptr;
    QListWidget* sourceFileList_ = nullptr;
    QPushButton* selectAllButton_ = nullptr;
    QCheckBox* viewerFilesBox_ = nullptr;
    QPushButton* selectNoneButton_ = nullptr;
    QCheckBox* skipIdenticalBox_ = nullptr;
    QCheckBox* toJpegBox_ = nullptr;
    QGroupBox* destinationGroup_ = nullptr;
    QComboBox* destinationDriveBox_ = nullptr;
    QListWidget* destinationFolderList_ = nullptr;
    QLineEdit* newFolderNameEdit_ = nullptr;
    QPushButton* createFolderButton_ = nullptr;
    QCheckBox* newFolderBox_ = nullptr;
    QPushButton* swapFoldersButton_ = nullptr;
    QCheckBox* saveStateBox_ = nullptr;
    QPushButton* startButton_ = nullptr;
    QCheckBox* deleteSourceBox_ = nullptr;
    QPushButton* exitButton_ = nullptr;
    QComboBox* schemeBox_ = nullptr;
    QListWidget* logList_ = nullptr;
    QGroupBox* viewerGroup_ = nullptr;
    QToolButton* viewerExitButton_ = nullptr;
    QToolButton* linkButton_ = nullptr;
    QToolButton* unlinkButton_ = nullptr;
    QToolButton* browseModeButton_ = nullptr;
    QToolButton* zoomOutButton_ = nullptr;
    QToolButton* actualSizeButton_ = nullptr;
    QToolButton* zoomInButton_ = nullptr;
    QToolButton* rotateLeftButton_ = nullptr;
    QToolButton* rotateRightButton_ = nullptr;
    QToolButton* firstButton_ = nullptr;
    QToolButton* previousButton_ = nullptr;
    QToolButton* nextButton_ = nullptr;
    QToolButton* lastButton_ = nullptr;
    QToolButton* markButton_ = nullptr;
    QToolButton* copyMarkedButton_ = nullptr;
    QToolButton* moveMarkedButton_ = nullptr;
    QToolButton* deleteMarkedButton_ = nullptr;
    QLabel* zoomLabel_ = nullptr;
    QComboBox* zoomBox_ = nullptr;
    QLabel* positionLabel_ = nullptr;
    QTimer* viewerWatchTimer_ = nullptr;

    void CreateControls();
    void CreateViewerGroup();
    void SetTabOrder();
};

}  // namespace kadoro
