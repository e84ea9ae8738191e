// SPDX-License-Identifier: GPL-3.0-or-later
// Starting, linking, quitting and watching the image viewer.
#include "viewer/viewer_link.h"

#include <QTimer>

#include <algorithm>

#include "channel/viewer_channel_worker.h"
#include "forms/form1.h"
#include "forms/message_boxes.h"
#include "viewer/viewer_state.h"
#include "viewer/viewer_window_moves.h"

namespace kadoro {
namespace {

constexpr const char* kLinkFailed = "LUMOとの通信に失敗しました！";
constexpr int kLinkedWindowHeight = 480;
constexpr int kDesktopBottomMargin = 20;
// How often the link is looked at while it is up: a viewer that has gone is noticed well within
// a second.
constexpr std::chrono::milliseconds kLinkCheckInterval{250};
// The window watch moves the viewer's window once it reaches this close to the main window's
// bottom edge, and cuts it to end this far above that edge.
constexpr int kWatchReach = 30;
constexpr int kWatchClearance = 50;

// Ends the link and asks the viewer to close; on the worker's thread.
void CloseViewer(ViewerChannel& channel) {
    const std::optional<ViewerWindow> window = channel.FindWindow();
    channel.CloseLink();
    if (window) channel.PostClose(*window);
}

}  // namespace

ViewerLink::ViewerLink(TForm1& form, ViewerState& state, ViewerChannelWorker& viewer,
                       MessageBoxes& boxes, std::chrono::milliseconds pause)
    : form_(form), state_(state), viewer_(viewer), boxes_(boxes), pause_(pause) {
    connect(form.actions().link, &QAction::triggered, this, &ViewerLink::Link);
    connect(form.actions().unlink, &QAction::triggered, this, &ViewerLink::Unlink);
    connect(form.viewerWatchTimer(), &QTimer::timeout, this, &ViewerLink::WatchViewerWindow);
    connect(&state, &ViewerState::linkedChanged, this, &ViewerLink::SetViewerControlsEnabled);
    linkCheck_.setInterval(kLinkCheckInterval);
    connect(&linkCheck_, &QTimer::timeout, this, &ViewerLink::CheckViewerStillThere);
    connect(&state, &ViewerState::linkedChanged, &linkCheck_,
            [this](bool linked) { linked ? linkCheck_.start() : linkCheck_.stop(); });
}

void ViewerLink::Link() {
    if (attempting_) return;
    attempting_ = true;
    form_.actions().link->setEnabled(false);
    form_.actions().unlink->setEnabled(true);
    state_.SetPlaced(false);

    viewer_.Post([](ViewerChannel& channel) { channel.StartViewer(ViewerShow::Normal); });
    QTimer::singleShot(pause_, this, [this] {
        viewer_.Ask<Attempt>(
            this,
            [](ViewerChannel& channel) {
                Attempt attempt;
                attempt.window = channel.FindWindow();
                attempt.linked = channel.OpenLink();
                return attempt;
            },
            [this](Attempt attempt) { FinishLink(attempt); });
    });
}

void ViewerLink::FinishLink(const Attempt& attempt) {
    attempting_ = false;
    if (attemptAbandoned_) {
        attemptAbandoned_ = false;
        if (attempt.linked) viewer_.Post(CloseViewer);
        emit linkAttemptEnded(false);
        return;
    }
    if (attempt.linked) {
        PlaceAndRaiseViewer(viewer_, *this, pause_);
        // The outer height; the frame, if the window manager draws one, is part of it. Under a
        // frame thinner than the one that height was made for, the window would grow an empty
        // strip below its controls: it never grows past its designed height.
        const int frame = form_.frameGeometry().height() - form_.height();
        form_.setFixedHeight(std::min(TForm1::kClientHeight, kLinkedWindowHeight - frame));
        state_.SetLinked(true);
    } else {
        boxes_.Inform(&form_, QString::fromUtf8(kLinkFailed));
        if (const std::optional<ViewerWindow> window = attempt.window) {
            viewer_.Post([window = *window](ViewerChannel& channel) { channel.PostClose(window); });
        }
        form_.actions().link->setEnabled(true);
    }

    state_.ClearShown();
    PlaceMainWindowAtLowerRight();
    state_.SetZoomPercent(100);
    form_.viewerWatchTimer()->start();
    emit linkAttemptEnded(attempt.linked);
}

void ViewerLink::PlaceMainWindowAtLowerRight() {
    const WindowRect desktop = viewer_.DesktopRect();
    const QRect outer = form_.frameGeometry();
    form_.move(desktop.right - outer.width(),
               desktop.bottom - outer.height() - kDesktopBottomMargin);
}

void ViewerLink::Unlink() {
    attemptAbandoned_ = attempting_;
    form_.actions().link->setEnabled(true);
    form_.actions().unlink->setEnabled(false);
    viewer_.Post(CloseViewer);

    // Unchecking brings back the default file mask through the box's own handler.
    if (form_.viewerFilesBox()->isChecked()) form_.viewerFilesBox()->setChecked(false);
    state_.SetLinked(false);
}

void ViewerLink::ShutDownViewer(bool enableLink) {
    if (!state_.linked()) return;
    viewer_.Post(CloseViewer);
    state_.SetLinked(false);
    if (enableLink) form_.actions().link->setEnabled(true);
}

void ViewerLink::SetViewerControlsEnabled(bool enabled) {
    form_.actions().SetLinkedActionsEnabled(enabled);
    for (QWidget* control :
         {static_cast<QWidget*>(form_.viewerFilesBox()), static_cast<QWidget*>(form_.zoomLabel()),
          static_cast<QWidget*>(form_.positionLabel()), static_cast<QWidget*>(form_.zoomBox())}) {
        control->setEnabled(enabled);
    }
}

void ViewerLink::CheckViewerStillThere() {
    if (checkingLink_ || !state_.linked()) return;
    checkingLink_ = true;
    viewer_.Ask<bool>(
        this, [](ViewerChannel& channel) { return channel.LinkAlive(); },
        [this](bool alive) {
            checkingLink_ = false;
            // A link that the user ended meanwhile is no loss.
            if (alive || !state_.linked()) return;
            Unlink();
            boxes_.Inform(&form_, QString::fromUtf8(kLinkFailed));
        });
}

void ViewerLink::WatchViewerWindow() {
    if (watching_ || state_.browsing()) return;
    watching_ = true;
    viewer_.Ask<std::optional<std::pair<ViewerWindow, WindowRect>>>(
        this,
        [](ViewerChannel& channel) -> std::optional<std::pair<ViewerWindow, WindowRect>> {
            const std::optional<ViewerWindow> window = channel.FindWindow();
            if (!window) return std::nullopt;
            const std::optional<WindowRect> rect = channel.GetWindowRect(*window);
            if (!rect) return std::nullopt;
            return std::pair{*window, *rect};
        },
        [this](std::optional<std::pair<ViewerWindow, WindowRect>> found) {
            watching_ = false;
            if (!found || state_.browsing()) return;
            const auto [window, rect] = *found;
            const QRect outer = form_.frameGeometry();
            const int mainBottom = outer.top() + outer.height();
            if (rect.bottom > mainBottom - kWatchReach) {
                viewer_.Post([window, right = rect.right,
                              height = mainBottom - kWatchClearance](ViewerChannel& channel) {
                    channel.MoveWindow(window, 0, 0, right, height);
                });
            }
        });
}

}  // namespace kadoro
