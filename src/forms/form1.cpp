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

TForm1::TForm1(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QString::fromUtf8("Kadoro for Windows 1.2.0 ﾃﾞｼﾞｶﾒ画像ﾌｧｲﾙ整理 by Nuvo"));
    setFont(WindowFont());
    setFixedSize(kClientWidth, kClientHeight);
    move(192, 107);
    CreateControls();
    CreateViewerGroup();
    SetTabOrder();
}

void TForm1::Exit() {
    if (BeforeExit && !BeforeExit()) return;
    close();
}

void TForm1::closeEvent(QCloseEvent* event) {
    if (KeepOpen && KeepOpen()) {
        event->ignore();
        return;
    }
    if (OnCloseForm) OnCloseForm();
    QWidget::closeEvent(event);
}

void TForm1::CreateControls() {
    GroupBox2 = PlaceGroup(this, "GroupBox2", "画像ﾌｧｲﾙ ﾌｫﾙﾀﾞ", 8, 8, 289, 385);
    DriveComboBox2 = Place<QComboBox>(GroupBox2, "DriveComboBox2", 8, 16, 273, 18);
    DirectoryListBox2 = Place<QListWidget>(GroupBox2, "DirectoryListBox2", 8, 40, 273, 105);
    FileListBox1 = Place<QListWidget>(GroupBox2, "FileListBox1", 8, 152, 273, 185);
    FileListBox1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    Button3 = PlaceWithText<QPushButton>(GroupBox2, "Button3", "全選択", 224, 340, 59, 19);
    SetHint(Button3, "画像ﾌｧｲﾙをすべて選択します");
    // A run option beside the selection; the column of "元ﾌｧｲﾙ削除" has no free row.
    CheckBoxSkipIdentical = PlaceWithText<QCheckBox>(GroupBox2, "CheckBoxSkipIdentical",
                                                     "同一ﾌｧｲﾙはｽｷｯﾌﾟ", 16, 340, 193, 17);
    SetHint(CheckBoxSkipIdentical,
            "保存ﾌｫﾙﾀﾞに同じ内容のﾌｧｲﾙがある時、ｺﾋﾟｰしません。中断した移動を終える時ﾁｪｯｸします。");
    CheckBoxSkipIdentical->setStyle(new FittingCheckBoxStyle(2, this));
    CheckBox4 = PlaceWithText<QCheckBox>(GroupBox2, "CheckBox4", "LUMOのｻﾎﾟｰﾄするﾌｧｲﾙを表示する",
                                         16, 360, 193, 17);
    SetHint(CheckBox4, "JPG,J6I以外の画像を表示するときチェックします。");
    CheckBox4->setStyle(new FittingCheckBoxStyle(2, this));
    CheckBox4->setEnabled(false);
    Button17 = PlaceWithText<QPushButton>(GroupBox2, "Button17", "全解除", 224, 363, 59, 19);

    GroupBox1 = PlaceGroup(this, "GroupBox1", "保存ﾌｫﾙﾀﾞ選択", 304, 8, 353, 177);
    DriveComboBox1 = Place<QComboBox>(GroupBox1, "DriveComboBox1", 8, 16, 241, 18);
    DirectoryListBox1 = Place<QListWidget>(GroupBox1, "DirectoryListBox1", 8, 40, 241, 105);
    Edit1 = Place<QLineEdit>(GroupBox1, "Edit1", 8, 152, 241, 20);
    SetHint(Edit1, "新規に作成するﾌｫﾙﾀﾞ名を入力します");
    Edit1->setEnabled(false);
    Button4 = PlaceWithText<QPushButton>(GroupBox1, "Button4", "作成", 256, 152, 89, 20);
    SetHint(Button4, "ﾌｫﾙﾀﾞを作成します");
    Button4->setEnabled(false);
    CheckBox2 = PlaceWithText<QCheckBox>(GroupBox1, "CheckBox2", "新ﾌｫﾙﾀﾞ作成", 256, 134, 94, 17);
    SetHint(CheckBox2, "保存ﾌｫﾙﾀﾞに新たにﾌｫﾙﾀﾞｰを作成します");
    Button16 = PlaceWithText<QPushButton>(GroupBox1, "Button16", "ﾃﾞｨﾚｸﾄﾘ入替", 256, 112, 89, 20);
    SetHint(Button16, "画像ﾌｫﾙﾄﾀﾞと保存ﾌｫﾙﾀﾞを入れ替えます");
    CheckBox5 = PlaceWithText<QCheckBox>(GroupBox1, "CheckBox5", "現状態保存", 256, 85, 93, 17);

    Button2 = PlaceWithText<QPushButton>(this, "Button2", "変更開始", 560, 24, 89, 25);
    SetHint(Button2, "ﾃﾞｼﾞｶﾒの画像情報に従って、ﾌｧｲﾙ名変更を開始します");
    CheckBox1 = PlaceWithText<QCheckBox>(this, "CheckBox1", "元ﾌｧｲﾙ削除", 560, 52, 93, 17);
    SetHint(CheckBox1, "ﾌｧｲﾙ名変更の時に、元のﾌｧｲﾙを削除する時ﾁｪｯｸします。");
    Button1 = PlaceWithText<QPushButton>(this, "Button1", "終了", 560, 72, 89, 20);
    SetHint(Button1, "終了します");
    connect(Button1, &QPushButton::clicked, this, &TForm1::Exit);
    // The scheme list leaves room for the switch that changes what the scheme's .j6i names become.
    ComboBox1 = Place<QComboBox>(this, "ComboBox1", 304, 192, 274, 20);
    SetHint(ComboBox1, "画像ﾌｧｲﾙ名の変換形式を選択します");
    for (int scheme = 0; scheme < kSchemeCount; ++scheme) {
        ComboBox1->addItem(QString::fromUtf8(std::string(SchemeItemText(scheme)).c_str()));
    }
    ComboBox1->setCurrentIndex(0);
    CheckBoxToJpeg = PlaceWithText<QCheckBox>(this, "CheckBoxToJpeg", "JPEG変換", 584, 194, 73, 17);
    SetHint(CheckBoxToJpeg, "J6Iﾌｧｲﾙを、元のﾌｧｲﾙを中に残した標準のJPEGﾌｧｲﾙ(.jpg)に変換します。");
    CheckBoxToJpeg->setStyle(new FittingCheckBoxStyle(2, this));
    CheckBoxToJpeg->setEnabled(ExifSupported());
    ListBox1 = Place<QListWidget>(this, "ListBox1", 304, 216, 353, 177);
    ListBox1->setFocusPolicy(Qt::NoFocus);
    ListBox1->setFont(LogFont());
    ListBox1->setUniformItemSizes(true);
    ListBox1->setItemDelegate(new LogLineDelegate(kLogLineHeight, ListBox1));
}

void TForm1::CreateViewerGroup() {
    GroupBox3 = PlaceGroup(this, "GroupBox3", "LUMOｺﾝﾄﾛｰﾗｰ", 8, 394, 649, 49);
    SpeedButton1 = PlaceFlatButton(GroupBox3, "SpeedButton1", 8, 16, "終了", "exit");
    connect(SpeedButton1, &QToolButton::clicked, this, &TForm1::Exit);

    PlaceActionButtons(GroupBox3,
                       {
                           {&SpeedButton16, "SpeedButton16", 40, 16, actions_.link},
                           {&SpeedButton17, "SpeedButton17", 64, 16, actions_.unlink},
                           {&SpeedButton15, "SpeedButton15", 96, 16, actions_.browseMode},
                           {&SpeedButton2, "SpeedButton2", 136, 15, actions_.zoomOut},
                           {&SpeedButton3, "SpeedButton3", 160, 15, actions_.actualSize},
                           {&SpeedButton4, "SpeedButton4", 184, 15, actions_.zoomIn},
                           {&SpeedButton5, "SpeedButton5", 360, 15, actions_.rotateLeft},
                           {&SpeedButton6, "SpeedButton6", 384, 15, actions_.rotateRight},
                           {&SpeedButton8, "SpeedButton8", 416, 15, actions_.first},
                           {&SpeedButton7, "SpeedButton7", 448, 15, actions_.previous},
                           {&SpeedButton9, "SpeedButton9", 472, 15, actions_.next},
                           {&SpeedButton10, "SpeedButton10", 504, 15, actions_.last},
                           {&SpeedButton11, "SpeedButton11", 536, 15, actions_.mark},
                           {&SpeedButton12, "SpeedButton12", 560, 15, actions_.copyMarked},
                           {&SpeedButton13, "SpeedButton13", 584, 15, actions_.moveMarked},
                           {&SpeedButton14, "SpeedButton14", 616, 15, actions_.deleteMarked},
                       });

    Label1 = PlaceWithText<QLabel>(GroupBox3, "Label1", "拡大率", 212, 24, 40, 13);
    Label1->setEnabled(false);
    ComboBox2 = Place<QComboBox>(GroupBox3, "ComboBox2", 253, 18, 54, 20);
    ComboBox2->setEditable(true);
    // The style outlives the combo box: both belong to the window, the combo box's group first.
    ComboBox2->setStyle(new CompactComboStyle(12, this));
    FillZoomItems(*ComboBox2);
    ComboBox2->setEnabled(false);
    Label2 = PlaceWithText<QLabel>(GroupBox3, "Label2", "1/1", 312, 24, 41, 13);
    Label2->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Label2->setEnabled(false);
    GrowWithText(*Label2);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
}

// Tab moves through the groups in the design's order; the log and the flat buttons take no focus.
void TForm1::SetTabOrder() {
    QWidget* const order[] = {
        DriveComboBox1,    DirectoryListBox1, Edit1,     Button4,   CheckBox2,
        Button16,          CheckBox5,         ListBox1,  Button1,   DriveComboBox2,
        DirectoryListBox2, FileListBox1,      Button3,   CheckBox4, Button17,
        Button2,           ComboBox1,         ComboBox2, CheckBox1, CheckBoxSkipIdentical,
        CheckBoxToJpeg,
    };
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
}

}  // namespace kadoro
