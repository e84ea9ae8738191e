// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's controls at their places, with their captions, hints, start states and names.
#include "forms/form1.h"

#include <QCloseEvent>

#include <string>

#include "convert/naming.h"
#include "forms/compact_combo_style.h"
#include "forms/control_placement.h"
#include "forms/fitting_check_box_style.h"
#include "forms/fonts.h"
#include "forms/label_growth.h"
#include "forms/log_line_delegate.h"
#include "forms/zoom_table.h"
#include "readers/exif_facts.h"

namespace kadoro {

// The flags give a title bar with system menu, minimise and close buttons but no maximise button,
// which matches the fixed size set below.
TForm1::TForm1(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QString::fromUtf8("Kadoro for Windows 1.2.0 ﾃﾞｼﾞｶﾒ画像ﾌｧｲﾙ整理 by Nuvo"));
    setFont(WindowFont());
    // The window cannot be resized, so every control keeps the absolute pixel geometry it is
    // placed at; nothing here uses a layout.
    setFixedSize(kClientWidth, kClientHeight);
    move(192, 107);
    // The order matters: SetTabOrder reads member pointers filled by both create methods, zoomBox_
    // among them from the viewer group, and would be handed null pointers if it ran earlier.
    CreateControls();
    CreateViewerGroup();
    SetTabOrder();
}

// close() goes on through closeEvent, so KeepOpen can still keep the window open after BeforeExit
// has returned true.
void TForm1::Exit() {
    if (BeforeExit && !BeforeExit()) return;
    close();
}

// Both Exit and a close from the window manager arrive here; an ignored event leaves the window
// shown.
void TForm1::closeEvent(QCloseEvent* event) {
    if (KeepOpen && KeepOpen()) {
        event->ignore();
        return;
    }
    // OnCloseForm runs only when the close goes ahead; QWidget::closeEvent then accepts the event.
    if (OnCloseForm) OnCloseForm();
    QWidget::closeEvent(event);
}

void TForm1::CreateControls() {
    sourceGroup_ = PlaceGroup(this, "GroupBox2", "画像ﾌｧｲﾙ ﾌｫﾙﾀﾞ", 8, 8, 289, 385);
    sourceDriveBox_ = Place<QComboBox>(sourceGroup_, "DriveComboBox2", 8, 16, 273, 18);
    sourceFolderList_ = Place<QListWidget>(sourceGroup_, "DirectoryListBox2", 8, 40, 273, 105);
    sourceFileList_ = Place<QListWidget>(sourceGroup_, "FileListBox1", 8, 152, 273, 185);
    // Extended selection lets Shift and Ctrl pick several files, which the select-all and
    // select-none buttons work on.
    sourceFileList_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    selectAllButton_ =
        PlaceWithText<QPushButton>(sourceGroup_, "Button3", "全選択", 224, 340, 59, 19);
    SetHint(selectAllButton_, "画像ﾌｧｲﾙをすべて選択します");
    // A run option beside the selection; the column of "元ﾌｧｲﾙ削除" has no free row.
    skipIdenticalBox_ = PlaceWithText<QCheckBox>(sourceGroup_, "CheckBoxSkipIdentical",
                                                 "同一ﾌｧｲﾙはｽｷｯﾌﾟ", 16, 340, 193, 17);
    SetHint(skipIdenticalBox_,
            "保存ﾌｫﾙﾀﾞに同じ内容のﾌｧｲﾙがある時、ｺﾋﾟｰしません。中断した移動を終える時ﾁｪｯｸします。");
    // Each of these styles is parented to the window, not the check box, so it is deleted with the
    // window; the gap shrinks to no less than 2 pixels for the 193-pixel-wide box.
    skipIdenticalBox_->setStyle(new FittingCheckBoxStyle(2, this));
    viewerFilesBox_ = PlaceWithText<QCheckBox>(sourceGroup_, "CheckBox4",
                                               "LUMOのｻﾎﾟｰﾄするﾌｧｲﾙを表示する", 16, 360, 193, 17);
    SetHint(viewerFilesBox_, "JPG,J6I以外の画像を表示するときチェックします。");
    viewerFilesBox_->setStyle(new FittingCheckBoxStyle(2, this));
    // The viewer-files box starts disabled; nothing in this file enables it.
    viewerFilesBox_->setEnabled(false);
    selectNoneButton_ =
        PlaceWithText<QPushButton>(sourceGroup_, "Button17", "全解除", 224, 363, 59, 19);

    destinationGroup_ = PlaceGroup(this, "GroupBox1", "保存ﾌｫﾙﾀﾞ選択", 304, 8, 353, 177);
    destinationDriveBox_ = Place<QComboBox>(destinationGroup_, "DriveComboBox1", 8, 16, 241, 18);
    destinationFolderList_ =
        Place<QListWidget>(destinationGroup_, "DirectoryListBox1", 8, 40, 241, 105);
    newFolderNameEdit_ = Place<QLineEdit>(destinationGroup_, "Edit1", 8, 152, 241, 20);
    SetHint(newFolderNameEdit_, "新規に作成するﾌｫﾙﾀﾞ名を入力します");
    // The folder name edit and its create button both start disabled.
    newFolderNameEdit_->setEnabled(false);
    createFolderButton_ =
        PlaceWithText<QPushButton>(destinationGroup_, "Button4", "作成", 256, 152, 89, 20);
    SetHint(createFolderButton_, "ﾌｫﾙﾀﾞを作成します");
    createFolderButton_->setEnabled(false);
    newFolderBox_ =
        PlaceWithText<QCheckBox>(destinationGroup_, "CheckBox2", "新ﾌｫﾙﾀﾞ作成", 256, 134, 94, 17);
    SetHint(newFolderBox_, "保存ﾌｫﾙﾀﾞに新たにﾌｫﾙﾀﾞｰを作成します");
    swapFoldersButton_ =
        PlaceWithText<QPushButton>(destinationGroup_, "Button16", "ﾃﾞｨﾚｸﾄﾘ入替", 256, 112, 89, 20);
    SetHint(swapFoldersButton_, "画像ﾌｫﾙﾄﾀﾞと保存ﾌｫﾙﾀﾞを入れ替えます");
    saveStateBox_ =
        PlaceWithText<QCheckBox>(destinationGroup_, "CheckBox5", "現状態保存", 256, 85, 93, 17);

    startButton_ = PlaceWithText<QPushButton>(this, "Button2", "変更開始", 560, 24, 89, 25);
    SetHint(startButton_, "ﾃﾞｼﾞｶﾒの画像情報に従って、ﾌｧｲﾙ名変更を開始します");
    deleteSourceBox_ = PlaceWithText<QCheckBox>(this, "CheckBox1", "元ﾌｧｲﾙ削除", 560, 52, 93, 17);
    SetHint(deleteSourceBox_, "ﾌｧｲﾙ名変更の時に、元のﾌｧｲﾙを削除する時ﾁｪｯｸします。");
    exitButton_ = PlaceWithText<QPushButton>(this, "Button1", "終了", 560, 72, 89, 20);
    SetHint(exitButton_, "終了します");
    connect(exitButton_, &QPushButton::clicked, this, &TForm1::Exit);
    // The scheme list leaves room for the switch that changes what the scheme's .j6i names become.
    schemeBox_ = Place<QComboBox>(this, "ComboBox1", 304, 192, 274, 20);
    SetHint(schemeBox_, "画像ﾌｧｲﾙ名の変換形式を選択します");
    // One item per scheme, in scheme order, so a combo index equals a scheme number; the text is
    // copied into a std::string to get a zero-terminated buffer for fromUtf8.
    for (int scheme = 0; scheme < kSchemeCount; ++scheme) {
        schemeBox_->addItem(QString::fromUtf8(std::string(SchemeItemText(scheme)).c_str()));
    }
    // The first scheme is selected when the window opens.
    schemeBox_->setCurrentIndex(0);
    toJpegBox_ = PlaceWithText<QCheckBox>(this, "CheckBoxToJpeg", "JPEG変換", 584, 194, 73, 17);
    SetHint(toJpegBox_, "J6Iﾌｧｲﾙを、元のﾌｧｲﾙを中に残した標準のJPEGﾌｧｲﾙ(.jpg)に変換します。");
    toJpegBox_->setStyle(new FittingCheckBoxStyle(2, this));
    // The JPEG conversion box can be ticked only when ExifSupported() returns true.
    toJpegBox_->setEnabled(ExifSupported());
    logList_ = Place<QListWidget>(this, "ListBox1", 304, 216, 353, 177);
    // Tab and clicks never give the log focus.
    logList_->setFocusPolicy(Qt::NoFocus);
    logList_->setFont(LogFont());
    // Uniform item sizes let the view take every row's height from one item, which the fixed
    // 12-pixel line of the delegate makes exact.
    logList_->setUniformItemSizes(true);
    logList_->setItemDelegate(new LogLineDelegate(kLogLineHeight, logList_));
}

void TForm1::CreateViewerGroup() {
    viewerGroup_ = PlaceGroup(this, "GroupBox3", "LUMOｺﾝﾄﾛｰﾗｰ", 8, 394, 649, 49);
    viewerExitButton_ = PlaceFlatButton(viewerGroup_, "SpeedButton1", 8, 16, "終了", "exit");
    connect(viewerExitButton_, &QToolButton::clicked, this, &TForm1::Exit);

    // PlaceActionButtons writes each created button through its field pointer, so the member
    // pointers listed here stay null until this call returns.
    PlaceActionButtons(viewerGroup_,
                       {
                           {&linkButton_, "SpeedButton16", 40, 16, actions_.link},
                           {&unlinkButton_, "SpeedButton17", 64, 16, actions_.unlink},
                           {&browseModeButton_, "SpeedButton15", 96, 16, actions_.browseMode},
                           {&zoomOutButton_, "SpeedButton2", 136, 15, actions_.zoomOut},
                           {&actualSizeButton_, "SpeedButton3", 160, 15, actions_.actualSize},
                           {&zoomInButton_, "SpeedButton4", 184, 15, actions_.zoomIn},
                           {&rotateLeftButton_, "SpeedButton5", 360, 15, actions_.rotateLeft},
                           {&rotateRightButton_, "SpeedButton6", 384, 15, actions_.rotateRight},
                           {&firstButton_, "SpeedButton8", 416, 15, actions_.first},
                           {&previousButton_, "SpeedButton7", 448, 15, actions_.previous},
                           {&nextButton_, "SpeedButton9", 472, 15, actions_.next},
                           {&lastButton_, "SpeedButton10", 504, 15, actions_.last},
                           {&markButton_, "SpeedButton11", 536, 15, actions_.mark},
                           {&copyMarkedButton_, "SpeedButton12", 560, 15, actions_.copyMarked},
                           {&moveMarkedButton_, "SpeedButton13", 584, 15, actions_.moveMarked},
                           {&deleteMarkedButton_, "SpeedButton14", 616, 15, actions_.deleteMarked},
                       });

    zoomLabel_ = PlaceWithText<QLabel>(viewerGroup_, "Label1", "拡大率", 212, 24, 40, 13);
    zoomLabel_->setEnabled(false);
    zoomBox_ = Place<QComboBox>(viewerGroup_, "ComboBox2", 253, 18, 54, 20);
    // The editable zoom combo lets a rate be typed as well as chosen.
    zoomBox_->setEditable(true);
    // The style outlives the combo box: both belong to the window, the combo box's group first.
    zoomBox_->setStyle(new CompactComboStyle(12, this));
    FillZoomItems(*zoomBox_);
    // The zoom combo and both labels start disabled, alongside the buttons whose state follows
    // their actions.
    zoomBox_->setEnabled(false);
    positionLabel_ = PlaceWithText<QLabel>(viewerGroup_, "Label2", "1/1", 312, 24, 41, 13);
    positionLabel_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    positionLabel_->setEnabled(false);
    GrowWithText(*positionLabel_);

    // The timer is parented to the window and only given its 1000 ms interval here; it is not
    // started.
    viewerWatchTimer_ = new QTimer(this);
    viewerWatchTimer_->setObjectName(QStringLiteral("Timer1"));
    viewerWatchTimer_->setInterval(1000);
}

// Tab moves through the groups in the design's order; the log and the flat buttons take no focus.
void TForm1::SetTabOrder() {
    // The 21 widgets run through the destination group, the log and exit button, the source group,
    // then the start, scheme, zoom and option boxes.
    QWidget* const order[] = {
        destinationDriveBox_, destinationFolderList_,
        newFolderNameEdit_,   createFolderButton_,
        newFolderBox_,        swapFoldersButton_,
        saveStateBox_,        logList_,
        exitButton_,          sourceDriveBox_,
        sourceFolderList_,    sourceFileList_,
        selectAllButton_,     viewerFilesBox_,
        selectNoneButton_,    startButton_,
        schemeBox_,           zoomBox_,
        deleteSourceBox_,     skipIdenticalBox_,
        toJpegBox_,
    };
    // Each pass links one neighbouring pair, so 21 entries make 20 setTabOrder calls, from
    // order[0]→order[1] through order[19]→order[20].
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
}

}  // namespace kadoro
