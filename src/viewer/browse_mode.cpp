// SPDX-License-Identifier: GPL-3.0-or-later
// Entering and leaving browse mode.
#include "viewer/browse_mode.h"

#include <QEvent>

#include "forms/form1.h"
#include "forms/form2.h"
#include "forms/zoom_table.h"
#include "viewer/viewer_navigation.h"
#include "viewer/viewer_state.h"
#include "viewer/viewer_state_views.h"
#include "viewer/viewer_window_moves.h"

namespace kadoro {

// The toolbar is built from the main window's actions, so its buttons trigger the same actions.
BrowseMode::BrowseMode(TForm1& form, ViewerState& state, ViewerChannelWorker& viewer,
                       ViewerNavigation& navigation)
    : form_(form),
      state_(state),
      viewer_(viewer),
      toolbar_(std::make_unique<TForm2>(form.actions())) {
    ShowViewerStateIn(state, *toolbar_->positionLabel(), *toolbar_->zoomBox());
    ConnectSlideShow(*toolbar_, slideShow_, form.actions());
    connect(form.actions().browseMode, &QAction::triggered, this, &BrowseMode::Enter);
    connect(toolbar_.get(), &TForm2::zoomChosen, &navigation, &ViewerNavigation::ZoomToItem);
    connect(toolbar_.get(), &TForm2::closing, this, &BrowseMode::Leave);
    // The filter is needed because closing the toolbar emits closing, which runs Leave and
    // restores the viewer and the main window.
    connect(&state, &ViewerState::linkedChanged, this, [this](bool linked) {
        if (!linked && state_.browsing()) toolbar_->CloseToolbar();
    });
    // Lets the toolbar's Move and Resize events reach eventFilter, so the viewer's window follows
    // its frame.
    toolbar_->installEventFilter(this);
}

BrowseMode::~BrowseMode() = default;

void BrowseMode::Enter() {
    TForm2& toolbar = *toolbar_;
    // Read before the toolbar's first move or resize places the viewer's window.
    viewerTop_ = -1;
    ReadViewerHeight(viewer_, viewerHeight_);
    // Set before show so that eventFilter, which checks browsing(), already handles the Move and
    // Resize events that show causes.
    state_.SetBrowsing(true);
    toolbar.show();
    toolbar.setEnabled(true);

    form_.hide();
    PlaceViewerBelowToolbar();
    // The watch stays stopped while browsing; Leave starts it again.
    form_.viewerWatchTimer()->stop();

    // Every entry offers the show at its usual pace.
    slideShow_.SetIntervalSeconds(SlideShow::kDefaultIntervalSeconds);
    toolbar.ShowSlideInterval(SlideShow::kDefaultIntervalSeconds);
}

void BrowseMode::PlaceViewerBelowToolbar() {
    // The toolbar sits at the screen's top left, so its outer height is its bottom edge.
    const int top = toolbar_->frameGeometry().height();
    // An unchanged height skips the move, since repeated Resize events often keep the same frame.
    if (top == viewerTop_) return;
    viewerTop_ = top;
    MoveViewerWindowTo(viewer_, top, viewerHeight_);
}

bool BrowseMode::eventFilter(QObject* watched, QEvent* event) {
    // Events that arrive outside browse mode leave the viewer where it is.
    if (watched == toolbar_.get() && state_.browsing() &&
        (event->type() == QEvent::Move || event->type() == QEvent::Resize)) {
        PlaceViewerBelowToolbar();
    }
    // Passes the event on to the base class, so the toolbar still receives it.
    return QObject::eventFilter(watched, event);
}

void BrowseMode::Leave() {
    MoveViewerWindowTo(viewer_, 0, viewerHeight_);
    form_.viewerWatchTimer()->start();
    form_.show();
    // Cleared last, after the viewer has been moved back, so later toolbar events no longer place
    // the viewer.
    state_.SetBrowsing(false);
}

}  // namespace kadoro
