// SPDX-License-Identifier: GPL-3.0-or-later
// The worker thread's queue of requests.
#include "channel/viewer_channel_worker.h"

namespace kadoro {

ViewerChannelWorker::ViewerChannelWorker(std::unique_ptr<ViewerChannel> channel, QObject* parent)
    : QObject(parent), channel_(std::move(channel)), thread_(QThread::create([this] { Run(); })) {
    thread_->start();
}

ViewerChannelWorker::~ViewerChannelWorker() {
    {
        std::lock_guard lock(mutex_);
        ending_ = true;
    }
    wake_.notify_one();
    thread_->wait();
}

void ViewerChannelWorker::Post(std::function<void(ViewerChannel&)> work) {
    {
        std::lock_guard lock(mutex_);
        requests_.push_back(std::move(work));
    }
    wake_.notify_one();
}

void ViewerChannelWorker::Run() {
    while (true) {
        std::function<void(ViewerChannel&)> work;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return ending_ || !requests_.empty(); });
            if (requests_.empty()) break;
            work = std::move(requests_.front());
            requests_.pop_front();
        }
        work(*channel_);
    }
    // The channel's connections belong to this thread: they end here, with the channel.
    channel_->CloseLink();
    channel_.reset();
}

}  // namespace kadoro
