// SPDX-License-Identifier: GPL-3.0-or-later
// The viewer state's changes and their signals.
#include "viewer/viewer_state.h"

namespace kadoro {

ViewerState::ViewerState(QObject* parent) : QObject(parent) {}

void ViewerState::Unset() {
    position_ = Position::Unset;
    positionIndex_ = -1;
}

void ViewerState::Restart() {
    position_ = Position::Restart;
    positionIndex_ = -1;
}

void ViewerState::MoveTo(int index) {
    if (index < 0) {
        Unset();
        return;
    }
    position_ = Position::OnEntry;
    positionIndex_ = index;
}

void ViewerState::Show(int index) {
    MoveTo(index);
    shownIndex_ = positionIndex();
    emit shownChanged();
}

void ViewerState::ClearShown() {
    Unset();
    shownIndex_ = -1;
    emit shownChanged();
}

void ViewerState::ResetEntries(int count) {
    entryCount_ = count;
    Restart();
    shownIndex_ = -1;
    emit shownChanged();
}

void ViewerState::SetZoomPercent(int percent) {
    zoomPercent_ = percent;
    // Sent even when the rate stays: a zoom box showing a typed text shows the rate again.
    emit zoomChanged(percent);
}

void ViewerState::SetLinked(bool linked) {
    if (linked == linked_) return;
    linked_ = linked;
    emit linkedChanged(linked);
}

void ViewerState::SetPlaced(bool placed) {
    placed_ = placed;
}

void ViewerState::SetBrowsing(bool browsing) {
    browsing_ = browsing;
}

}  // namespace kadoro
