// SPDX-License-Identifier: GPL-3.0-or-later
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
    panel_ = new QFrame(this);
    panel_->setObjectName(QStringLiteral("Panel1"));
    panel_->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel_->setFixedHeight(33);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(panel_);
    layout->addStretch();

    closeButton_ = PlaceFlatButton(panel_, "SpeedButton12", 8, 4, "閉じる", "close");
    connect(closeButton_, &QToolButton::clicked, this, &TForm2::CloseToolbar);
    PlaceActionButtons(panel_,
                       {
                           {&zoomOutButton_, "SpeedButton1", 40, 4, actions_.zoomOut},
                           {&actualSizeButton_, "SpeedButton2", 64, 4, actions_.actualSize},
                           {&zoomInButton_, "SpeedButton3", 88, 4, actions_.zoomIn},
                           {&rotateLeftButton_, "SpeedButton4", 224, 4, actions_.rotateLeft},
                           {&rotateRightButton_, "SpeedButton5", 248, 4, actions_.rotateRight},
                           {&firstButton_, "SpeedButton8", 280, 4, actions_.first},
                           {&previousButton_, "SpeedButton6", 312, 4, actions_.previous},
                           {&nextButton_, "SpeedButton7", 336, 4, actions_.next},
                           {&lastButton_, "SpeedButton9", 368, 4, actions_.last},
                       });

    zoomLabel_ = PlaceWithText<QLabel>(panel_, "Label1", "拡大率", 120, 10, 40, 13);
    zoomBox_ = Place<QComboBox>(panel_, "ComboBox1", 160, 6, 57, 20);
    SetHint(zoomBox_, "拡大率");
    zoomBox_->setEditable(true);
    zoomBox_->setInsertPolicy(QComboBox::NoInsert);
    // The style outlives the combo box: both belong to the window, the combo box's panel first.
    zoomBox_->setStyle(new CompactComboStyle(12, this));
    FillZoomItems(*zoomBox_);
    // A choice from the list (or a typed text confirmed with Enter that is an item) zooms; the
    // code's own changes of the index do not.
    connect(zoomBox_, &QComboBox::activated, this, &TForm2::zoomChosen);

    positionLabel_ = PlaceWithText<QLabel>(panel_, "Label2", "1/1", 400, 10, 41, 13);
    positionLabel_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    GrowWithText(*positionLabel_);

    slideShowBox_ = PlaceWithText<QCheckBox>(panel_, "CheckBox1", "ｽﾗｲﾄﾞｼｮｳ", 446, 8, 73, 17);
    connect(slideShowBox_, &QCheckBox::toggled, this, &TForm2::slideShowSwitched);

    slideIntervalBox_ = Place<QComboBox>(panel_, "ComboBox2", 520, 6, 81, 20);
    slideIntervalBox_->setEditable(true);
    slideIntervalBox_->setInsertPolicy(QComboBox::NoInsert);
    for (const char* interval : kSlideIntervals)
        slideIntervalBox_->addItem(QString::fromUtf8(interval));
    // The design text, until an item is set.
    slideIntervalBox_->setEditText(QString::fromUtf8("3秒間隔"));
    connect(slideIntervalBox_, &QComboBox::activated, this, &TForm2::ReadSlideInterval);
    connect(slideIntervalBox_->lineEdit(), &QLineEdit::textEdited, this,
            &TForm2::ReadSlideInterval);
}

void TForm2::ReadSlideInterval() {
    // A typed text counts as the item it spells, and as no item (0 seconds) otherwise.
    emit slideIntervalChosen(
        slideIntervalBox_->findText(slideIntervalBox_->currentText(), Qt::MatchExactly) + 1);
}

void TForm2::ShowSlideInterval(int seconds) {
    slideIntervalBox_->setCurrentIndex(seconds - 1);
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
