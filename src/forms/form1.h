// The main window: its controls, named as the design names them, and the viewer actions its
// buttons show. It holds no state of the operations and knows none of the parts that carry them
// out: they connect to its controls and actions.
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

    // Source group "画像ﾌｧｲﾙ ﾌｫﾙﾀﾞ".
    QGroupBox* GroupBox2 = nullptr;
    QComboBox* DriveComboBox2 = nullptr;
    QListWidget* DirectoryListBox2 = nullptr;
    QListWidget* FileListBox1 = nullptr;  // multi-selection
    QPushButton* Button3 = nullptr;       // "全選択"
    QCheckBox* CheckBox4 = nullptr;
    QPushButton* Button17 = nullptr;  // "全解除"
    // "同一ﾌｧｲﾙはｽｷｯﾌﾟ": a file whose bytes already stand in the destination is not copied again.
    QCheckBox* CheckBoxSkipIdentical = nullptr;
    QCheckBox* CheckBoxToJpeg = nullptr;

    // Destination group "保存ﾌｫﾙﾀﾞ選択".
    QGroupBox* GroupBox1 = nullptr;
    QComboBox* DriveComboBox1 = nullptr;
    QListWidget* DirectoryListBox1 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QPushButton* Button4 = nullptr;   // "作成"
    QCheckBox* CheckBox2 = nullptr;   // "新ﾌｫﾙﾀﾞ作成"
    QPushButton* Button16 = nullptr;  // "ﾃﾞｨﾚｸﾄﾘ入替"
    QCheckBox* CheckBox5 = nullptr;   // "現状態保存"

    // On the window itself.
    QPushButton* Button2 = nullptr;   // "変更開始"
    QCheckBox* CheckBox1 = nullptr;   // "元ﾌｧｲﾙ削除"
    QPushButton* Button1 = nullptr;   // "終了"
    QComboBox* ComboBox1 = nullptr;   // the naming schemes
    QListWidget* ListBox1 = nullptr;  // the log

    // Viewer group "LUMOｺﾝﾄﾛｰﾗｰ". Every button but the exit shows a viewer action.
    QGroupBox* GroupBox3 = nullptr;
    QToolButton* SpeedButton1 = nullptr;   // exit
    QToolButton* SpeedButton16 = nullptr;  // link
    QToolButton* SpeedButton17 = nullptr;  // unlink
    QToolButton* SpeedButton15 = nullptr;  // browse mode
    QToolButton* SpeedButton2 = nullptr;   // zoom out
    QToolButton* SpeedButton3 = nullptr;   // actual size
    QToolButton* SpeedButton4 = nullptr;   // zoom in
    QToolButton* SpeedButton5 = nullptr;   // rotate left
    QToolButton* SpeedButton6 = nullptr;   // rotate right
    QToolButton* SpeedButton8 = nullptr;   // first
    QToolButton* SpeedButton7 = nullptr;   // previous
    QToolButton* SpeedButton9 = nullptr;   // next
    QToolButton* SpeedButton10 = nullptr;  // last
    QToolButton* SpeedButton11 = nullptr;  // mark
    QToolButton* SpeedButton12 = nullptr;  // copy the marked files
    QToolButton* SpeedButton13 = nullptr;  // move them
    QToolButton* SpeedButton14 = nullptr;  // delete them
    QLabel* Label1 = nullptr;              // "拡大率"
    QComboBox* ComboBox2 = nullptr;        // zoom
    QLabel* Label2 = nullptr;              // "1/1"
    // The viewer's window watch: every second, stopped until the viewer is first started.
    QTimer* Timer1 = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    ViewerActionSet actions_;

    void CreateControls();
    void CreateViewerGroup();
    void SetTabOrder();
};

}  // namespace kadoro
