// SPDX-License-Identifier: GPL-3.0-or-later
// The slide show of browse mode: a step to the next picture at once when it starts, then one at
// every tick of its interval, until it stops.
#pragma once

#include <QObject>
#include <QTimer>

namespace kadoro {

class TForm2;
class ViewerActionSet;

class SlideShow : public QObject {
    Q_OBJECT

public:
    static constexpr int kDefaultIntervalSeconds = 3;

    SlideShow();

    int intervalSeconds() const { return intervalSeconds_; }
    // The interval of the next start; a running show keeps its pace. 0 makes a show that steps
    // once when it starts and then stands still.
    void SetIntervalSeconds(int seconds);

    // Whether the show is on, also while it stands still for want of an interval.
    bool running() const { return running_; }
    // Starts the show (again) at the current interval, with a step at once.
    void Start();
    void Stop();
    void SetRunning(bool on);

    // How long a second of the interval lasts, in milliseconds; tests shorten it.
    void SetMillisecondsPerSecond(int milliseconds) { millisecondsPerSecond_ = milliseconds; }
    // The timer whose ticks step the show on, for tests that look at its pace.
    const QTimer& timer() const { return timer_; }

signals:
    void intervalChanged(int seconds);
    void runningChanged(bool running);
    // A step to the next picture is due.
    void advanceRequested();

private:
    QTimer timer_;
    int intervalSeconds_ = kDefaultIntervalSeconds;
    int millisecondsPerSecond_ = 1000;
    bool running_ = false;
};

// The toolbar's slide-show box starts and stops the show, its interval box sets the interval, its
// closing stops the show (the box stays as it is), and each step of the show triggers the
// "next" action.
void ConnectSlideShow(TForm2& toolbar, SlideShow& show, ViewerActionSet& actions);

}  // namespace kadoro
