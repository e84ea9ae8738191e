// SPDX-License-Identifier: GPL-3.0-or-later
// lumo's end of the viewer channel: one listening socket per runtime folder, and its clients.
#pragma once

#include <QLocalServer>
#include <QObject>
#include <QString>

#include "trace_writer.h"
#include "viewer_requests.h"

namespace kadoro::lumo {

class LumoServer : public QObject {
    Q_OBJECT

public:
    enum class Claim {
        Listening,      // this lumo serves the channel
        AlreadyServed,  // another lumo of this user serves it already
        Refused,        // the runtime folder or socket fails its checks, or listening failed
    };

    LumoServer(ViewerRequests& requests, const TraceWriter& trace);

    // Takes the socket in the runtime folder, unless a live server has it; a stale socket file
    // is removed first. Two lumos that start at once are put one after the other by a lock
    // file, so that only one listens and neither removes the other's socket. why says what was
    // refused.
    Claim Listen(const QString& runtimeFolder, QString& why);

private:
    void Accept();

    ViewerRequests& requests_;
    const TraceWriter& trace_;
    QLocalServer server_;
};

}  // namespace kadoro::lumo
