// The browse-mode toolbar's controls at their places and its handlers.
#include "forms/form2.h"

#include <QCloseEvent>
#include <QLineEdit>
#include <QVBoxLayout>

#include "forms/compact_combo_style.h"
#include "forms/control_placement.h"
#include "forms/fonts.h"
#include "forms/label_growth.h"
#include "forms/viewer_action_set.h"
#include "forms/zoom_table.h"

namespace kadoro {
namespace {

// Item i stands for i + 1 seconds. The stored texts keep their typing errors (閣 for 隔).
const char* const kSlideIntervals[] = {"1秒間隔", "2秒間隔", "3秒間閣", "4秒間閣", "5秒間閣",
                                       "6秒間閣", "7秒間閣", "8秒間閣", "9秒間閣", "10秒間閣"};

}  // namespace

TForm2::TForm2(ViewerActionSet& actions, QWidget* parent)
    : QWidget(parent,
              Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      actions_(actions) {
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QString::fromUtf8("LUMOｺﾝﾄﾛｰﾗ - 閲覧ﾓｰﾄﾞ"));
    setFont(WindowFont());
    // The design's outer 613 x 57 is a small-caption tool frame around the 33-pixel panel; here
    // the window manager draws the frame, so the client area is the panel itself. The size is
    // fixed, which tells the window manager to offer neither resizing nor maximising: a larger
    // toolbar would only be grey space over the viewer's window.
    setFixedSize(605, 33);
    CreateControls();
    setEnabled(false);  // enabled on the first entry into browse mode
    move(0, 0);
    ShowSlideInterval(3);
}

void TForm2::CreateControls() {
    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel1->setFixedHeight(33);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Panel1);
    layout->addStretch();

    SpeedButton12 = PlaceFlatButton(Panel1, "SpeedButton12", 8, 4, "閉じる", "close");
    connect(SpeedButton12, &QToolButton::clicked, this, &TForm2::CloseToolbar);
    PlaceActionButtons(Panel1, {
                                   {&SpeedButton1, "SpeedButton1", 40, 4, actions_.zoomOut},
                                   {&SpeedButton2, "SpeedButton2", 64, 4, actions_.actualSize},
                                   {&SpeedButton3, "SpeedButton3", 88, 4, actions_.zoomIn},
                                   {&SpeedButton4, "SpeedButton4", 224, 4, actions_.rotateLeft},
                                   {&SpeedButton5, "SpeedButton5", 248, 4, actions_.rotateRight},
                                   {&SpeedButton8, "SpeedButton8", 280, 4, actions_.first},
                                   {&SpeedButton6, "SpeedButton6", 312, 4, actions_.previous},
                                   {&SpeedButton7, "SpeedButton7", 336, 4, actions_.next},
                                   {&SpeedButton9, "SpeedButton9", 368, 4, actions_.last},
                               });

    Label1 = PlaceWithText<QLabel>(Panel1, "Label1", "拡大率", 120, 10, 40, 13);
    ComboBox1 = Place<QComboBox>(Panel1, "ComboBox1", 160, 6, 57, 20);
    SetHint(ComboBox1, "拡大率");
    ComboBox1->setEditable(true);
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    // The style outlives the combo box: both belong to the window, the combo box's panel first.
    ComboBox1->setStyle(new CompactComboStyle(12, this));
    FillZoomItems(*ComboBox1);
    // A choice from the list (or a typed text confirmed with Enter that is an item) zooms; the
    // code's own changes of the index do not.
    connect(ComboBox1, &QComboBox::activated, this, &TForm2::zoomChosen);

    Label2 = PlaceWithText<QLabel>(Panel1, "Label2", "1/1", 400, 10, 41, 13);
    Label2->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    GrowWithText(*Label2);

    CheckBox1 = PlaceWithText<QCheckBox>(Panel1, "CheckBox1", "ｽﾗｲﾄﾞｼｮｳ", 446, 8, 73, 17);
    connect(CheckBox1, &QCheckBox::toggled, this, &TForm2::slideShowSwitched);

    ComboBox2 = Place<QComboBox>(Panel1, "ComboBox2", 520, 6, 81, 20);
    ComboBox2->setEditable(true);
    ComboBox2->setInsertPolicy(QComboBox::NoInsert);
    for (const char* interval : kSlideIntervals)
        ComboBox2->addItem(QString::fromUtf8(interval));
    ComboBox2->setEditText(QString::fromUtf8("3秒間隔"));  // the design text, until an item is set
    connect(ComboBox2, &QComboBox::activated, this, &TForm2::ReadSlideInterval);
    connect(ComboBox2->lineEdit(), &QLineEdit::textEdited, this, &TForm2::ReadSlideInterval);
}

void TForm2::ReadSlideInterval() {
    // A typed text counts as the item it spells, and as no item (0 seconds) otherwise.
    emit slideIntervalChosen(ComboBox2->findText(ComboBox2->currentText(), Qt::MatchExactly) + 1);
}

void TForm2::ShowSlideInterval(int seconds) {
    ComboBox2->setCurrentIndex(seconds - 1);
}

void TForm2::CloseToolbar() {
    emit closing();
    hide();
}

void TForm2::closeEvent(QCloseEvent* event) {
    if (isVisible()) emit closing();
    QWidget::closeEvent(event);
}

}  // namespace kadoro
