// SPDX-License-Identifier: GPL-3.0-or-later
// One client connection to the viewer's socket, with checked ownership and bounded waits.
#pragma once

#include <QByteArray>
#include <QLocalSocket>
#include <QString>

#include <chrono>
#include <memory>
#include <optional>

#include "channel/frame_reader.h"
#include "channel/viewer_protocol.h"

namespace kadoro {

class ViewerConnection {
public:
    // Connects once to the viewer socket in the runtime folder. Nothing when the folder or the
    // socket file fails its ownership checks (said once on the warning log), when nobody
    // listens, or when the peer runs as another user.
    static std::unique_ptr<ViewerConnection> Connect(const QString& runtimeFolder,
                                                     std::chrono::milliseconds timeout);

    // Whether the socket is still connected; polls it without waiting, so that a viewer that
    // has gone is noticed even without an event loop.
    bool Connected();
    // Writes a frame and pushes out what the socket takes at once, without waiting for the
    // viewer. False when the connection has gone.
    bool Send(const QByteArray& frame);
    // Waits until what was written has left, for at most timeout.
    void WaitUntilSent(std::chrono::milliseconds timeout);
    // The next message, waiting up to timeout. Nothing on time-out, on a closed connection or
    // on a malformed reply (the connection is closed then).
    std::optional<Message> Receive(std::chrono::milliseconds timeout);

private:
    ViewerConnection() = default;

    QLocalSocket socket_;
    FrameReader reader_{MessageDirection::FromViewer};
};

}  // namespace kadoro
