// SPDX-License-Identifier: GPL-3.0-or-later
// The link to the image viewer: starting and quitting it, keeping its window clear of the main
// window, noticing when it has gone, and ending it when the program ends. Every request goes
// through the channel's worker and every pause is a timer, so the window answers while the
// viewer starts, hangs or goes.
#pragma once

#include <QObject>
#include <QTimer>

#include <chrono>
#include <optional>

#include "channel/viewer_channel.h"

namespace kadoro {

class MessageBoxes;
class TForm1;
class ViewerChannelWorker;
class ViewerState;

class ViewerLink : public QObject {
    Q_OBJECT

public:
    // Connects the link and unlink actions and the window watch, and switches the controls that
    // work only with the link up whenever the state's link changes. While the link is up, it is
    // looked at four times a second, in browse mode too.
    ViewerLink(TForm1& form, ViewerState& state, ViewerChannelWorker& viewer, MessageBoxes& boxes,
               std::chrono::milliseconds pause);

    // Starts the viewer and opens the link; the outcome comes with linkAttemptEnded.
    void Link();
    void Unlink();
    // Moves the viewer's window off the main window when it reaches down to it.
    void WatchViewerWindow();
    // Asks whether the linked viewer is still there; a viewer that has gone (quit, killed,
    // crashed) ends the link as the quit button does, and the link's failure message says so.
    void CheckViewerStillThere();

    // With the link up: ends it and asks the viewer to close, without waiting for it. The link
    // action comes back only when enableLink is set (the exit buttons); the close box leaves it
    // as it is.
    void ShutDownViewer(bool enableLink);

signals:
    // A link attempt has ended, after its failure box when it failed.
    void linkAttemptEnded(bool linked);

private:
    struct Attempt {
        std::optional<ViewerWindow> window;
        bool linked = false;
    };

    void FinishLink(const Attempt& attempt);
    void SetViewerControlsEnabled(bool enabled);
    void PlaceMainWindowAtLowerRight();

    TForm1& form_;
    ViewerState& state_;
    ViewerChannelWorker& viewer_;
    MessageBoxes& boxes_;
    std::chrono::milliseconds pause_;
    bool attempting_ = false;
    // Set when the viewer was quit while a link attempt was under way: its outcome is undone.
    bool attemptAbandoned_ = false;
    // Set while a watch request is on its way, so that a viewer slow to answer gets no pile.
    bool watching_ = false;
    QTimer linkCheck_;
    bool checkingLink_ = false;
};

}  // namespace kadoro
