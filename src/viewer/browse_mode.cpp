// Entering and leaving browse mode, and the toolbar's operations.
#include "viewer/browse_mode.h"

#include "forms/form1.h"
#include "forms/form2.h"
#include "channel/viewer_channel.h"
#include "viewer/viewer_navigation.h"
#include "forms/zoom_table.h"

namespace kadoro {
namespace {

constexpr int kThreeSecondsItem = 2;

}  // namespace

BrowseMode::BrowseMode(TForm1& form, ViewerChannel& channel, ViewerNavigation& navigation)
    : QObject(&form),
      form_(form),
      channel_(channel),
      navigation_(navigation),
      toolbar_(std::make_unique<TForm2>(form, *this)) {
    navigation_.MirrorInto(toolbar_->Label2, toolbar_->ComboBox1);
    connect(form.SpeedButton15, &QToolButton::clicked, this, &BrowseMode::SpeedButton15Click);
}

BrowseMode::~BrowseMode() {
    navigation_.MirrorInto(nullptr, nullptr);
}

void BrowseMode::SpeedButton15Click() {
    TForm2& toolbar = *toolbar_;
    toolbar.show();
    toolbar.setEnabled(true);
    form_.BrowseMode = true;
    toolbar.ComboBox1->setCurrentIndex(kHundredPercentItem);

    form_.hide();
    // The viewer's window starts just below the toolbar, which sits at the screen's top left.
    if (const std::optional<ViewerWindow> window = channel_.FindWindow()) {
        if (const std::optional<WindowRect> rect = channel_.GetWindowRect(*window))
            channel_.MoveWindow(*window, 0, toolbar.frameGeometry().height(), rect->right,
                                rect->bottom);
    }
    form_.Timer1->stop();

    toolbar.SlideSeconds = 3;
    toolbar.ComboBox2->setCurrentIndex(kThreeSecondsItem);
    // The position label and the zoom combo take the main window's again, as on showing.
    toolbar.Form2OnShow();
}

void BrowseMode::EndBrowseMode() {
    if (const std::optional<ViewerWindow> window = channel_.FindWindow()) {
        if (const std::optional<WindowRect> rect = channel_.GetWindowRect(*window))
            channel_.MoveWindow(*window, 0, 0, rect->right, rect->bottom);
    }
    form_.Timer1->start();
    form_.show();
    form_.BrowseMode = false;
}

void BrowseMode::StepNext() {
    navigation_.SpeedButton9Click();
}
void BrowseMode::StepPrevious() {
    navigation_.SpeedButton7Click();
}
void BrowseMode::ZoomOut() {
    navigation_.SpeedButton2Click();
}
void BrowseMode::ZoomActual() {
    navigation_.SpeedButton3Click();
}
void BrowseMode::ZoomIn() {
    navigation_.SpeedButton4Click();
}
void BrowseMode::RotateLeft() {
    navigation_.SpeedButton5Click();
}
void BrowseMode::RotateRight() {
    navigation_.SpeedButton6Click();
}

void BrowseMode::ZoomFromToolbar(int itemIndex) {
    // The same as a choice in the main window's zoom combo; both combos show the rate.
    navigation_.ComboBox2Change(itemIndex);
}

}  // namespace kadoro
