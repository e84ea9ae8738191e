// SPDX-License-Identifier: GPL-3.0-or-later
// The viewer channel on a thread of its own, so that nothing the window asks of the viewer can
// block the window: a viewer that hangs delays its own answers, never the window's events.
#pragma once

#include <QObject>
#include <QPointer>
#include <QThread>

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

#include "channel/viewer_channel.h"

namespace kadoro {

class ViewerChannelWorker : public QObject {
    Q_OBJECT

public:
    // From here on the channel is used on the worker's thread only (its desktop rectangle
    // excepted), and it ends there.
    explicit ViewerChannelWorker(std::unique_ptr<ViewerChannel> channel, QObject* parent = nullptr);
    // Carries out every request given so far, then ends the channel.
    ~ViewerChannelWorker() override;
    ViewerChannelWorker(const ViewerChannelWorker&) = delete;
    ViewerChannelWorker& operator=(const ViewerChannelWorker&) = delete;

    // Runs work with the channel on the worker's thread, after every request given before.
    void Post(std::function<void(ViewerChannel&)> work);

    // The same, then hands work's result to done on the thread of context, unless context has
    // gone by then.
    template <typename Result>
    void Ask(QObject* context, std::function<Result(ViewerChannel&)> work,
             std::function<void(Result)> done) {
        Post([context = QPointer<QObject>(context), work = std::move(work),
              done = std::move(done)](ViewerChannel& channel) mutable {
            Result result = work(channel);
            if (!context) return;
            QMetaObject::invokeMethod(
                context.data(),
                [done = std::move(done), result = std::move(result)]() mutable {
                    done(std::move(result));
                },
                Qt::QueuedConnection);
        });
    }

    // The desktop's rectangle, answered on the calling thread.
    WindowRect DesktopRect() const { return channel_->DesktopRect(); }

private:
    void Run();

    std::unique_ptr<ViewerChannel> channel_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void(ViewerChannel&)>> requests_;
    bool ending_ = false;
    // A QThread, not a bare thread: the channel's sockets need the event dispatcher it brings.
    std::unique_ptr<QThread> thread_;
};

}  // namespace kadoro
