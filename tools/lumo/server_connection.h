// SPDX-License-Identifier: GPL-3.0-or-later
// One client of lumo's server: reads its frames and answers them through the viewer's requests.
#pragma once

#include <QLocalSocket>
#include <QObject>

#include "channel/frame_reader.h"
#include "trace_writer.h"
#include "viewer_requests.h"

namespace kadoro::lumo {

// Owns the socket and deletes itself when the client leaves or breaks the protocol.
class ServerConnection : public QObject {
    Q_OBJECT

public:
    ServerConnection(QLocalSocket* socket, ViewerRequests& requests, const TraceWriter& trace);

private:
    void ReadFrames();
    void Handle(const Message& message);
    void Drop(const QByteArray& why);
    void Reply(const QByteArray& frame);

    QLocalSocket* socket_;
    ViewerRequests& requests_;
    const TraceWriter& trace_;
    FrameReader reader_{MessageDirection::ToViewer};
    bool linked_ = false;
    bool dropped_ = false;
};

}  // namespace kadoro::lumo
