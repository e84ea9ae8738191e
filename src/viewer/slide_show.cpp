// SPDX-License-Identifier: GPL-3.0-or-later
// The slide show's interval, running state and timer, and its wiring to the toolbar.
#include "viewer/slide_show.h"

#include <QAction>

#include "forms/form2.h"
#include "forms/viewer_action_set.h"

namespace kadoro {

SlideShow::SlideShow() {
    connect(&timer_, &QTimer::timeout, this, &SlideShow::advanceRequested);
}

void SlideShow::SetIntervalSeconds(int seconds) {
    if (seconds == intervalSeconds_) return;
    intervalSeconds_ = seconds;
    emit intervalChanged(seconds);
}

void SlideShow::Start() {
    // The interval is read here only: a new one applies from the next start.
    const int interval = intervalSeconds_ * millisecondsPerSecond_;
    if (interval > 0) {
        timer_.start(interval);
    } else {
        timer_.stop();  // no interval, no advance
    }
    if (!running_) {
        running_ = true;
        emit runningChanged(true);
    }
    emit advanceRequested();
}

void SlideShow::Stop() {
    timer_.stop();
    if (!running_) return;
    running_ = false;
    emit runningChanged(false);
}

void SlideShow::SetRunning(bool on) {
    if (on) {
        Start();
    } else {
        Stop();
    }
}

void ConnectSlideShow(TForm2& toolbar, SlideShow& show, ViewerActionSet& actions) {
    QObject::connect(&toolbar, &TForm2::slideShowSwitched, &show, &SlideShow::SetRunning);
    QObject::connect(&toolbar, &TForm2::slideIntervalChosen, &show, &SlideShow::SetIntervalSeconds);
    QObject::connect(&toolbar, &TForm2::closing, &show, &SlideShow::Stop);
    QObject::connect(&show, &SlideShow::advanceRequested, actions.next, &QAction::trigger);
}

}  // namespace kadoro
