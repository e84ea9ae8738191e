// SPDX-License-Identifier: GPL-3.0-or-later
// The client connection to the viewer over a local socket.
#include "channel/viewer_connection.h"

#include <QDeadlineTimer>
#include <QtGlobal>

#include <algorithm>

#include "channel/viewer_socket_path.h"

namespace kadoro {
namespace {

// Negative durations become 0, so a timeout of -5 ms waits 0 ms instead of being passed on as a
// negative count.
int Milliseconds(std::chrono::milliseconds duration) {
    return static_cast<int>(std::max<std::chrono::milliseconds::rep>(0, duration.count()));
}

}  // namespace

std::unique_ptr<ViewerConnection> ViewerConnection::Connect(const QString& runtimeFolder,
                                                            std::chrono::milliseconds timeout) {
    const QString socketPath = ViewerSocketPath(runtimeFolder);
    // The socket file is only checked once the folder passes. Either refusal is logged, and no
    // connect is attempted.
    std::optional<QString> refusal = RuntimeFolderRefusal(runtimeFolder);
    if (!refusal) refusal = SocketFileRefusal(socketPath);
    if (refusal) {
        qWarning("viewer channel: not connecting: %s", qUtf8Printable(*refusal));
        return nullptr;
    }
    std::unique_ptr<ViewerConnection> connection(new ViewerConnection);
    QLocalSocket& socket = connection->socket_;
    socket.connectToServer(socketPath);
    // On failure the half-made connection is destroyed with its unique_ptr.
    if (!socket.waitForConnected(Milliseconds(timeout))) return nullptr;
    // A socket served by another user is dropped even though the connect succeeded.
    if (!PeerIsSameUser(socket.socketDescriptor())) {
        qWarning("viewer channel: %s is served by another user", qUtf8Printable(socketPath));
        return nullptr;
    }
    return connection;
}

bool ViewerConnection::Connected() {
    if (socket_.state() != QLocalSocket::ConnectedState) return false;
    if (socket_.bytesToWrite() > 0) socket_.flush();
    // A zero wait lets an arrived close change the state. Any data read stays buffered for
    // Receive.
    socket_.waitForReadyRead(0);  // takes in a close that has arrived
    return socket_.state() == QLocalSocket::ConnectedState;
}

bool ViewerConnection::Send(const QByteArray& frame) {
    if (!Connected()) return false;
    // A short write counts as failure.
    if (socket_.write(frame) != frame.size()) return false;
    socket_.flush();
    return socket_.state() == QLocalSocket::ConnectedState;
}

void ViewerConnection::WaitUntilSent(std::chrono::milliseconds timeout) {
    QDeadlineTimer deadline(timeout);
    while (socket_.bytesToWrite() > 0 && socket_.state() == QLocalSocket::ConnectedState &&
           !deadline.hasExpired()) {
        socket_.waitForBytesWritten(static_cast<int>(deadline.remainingTime()));
    }
}

// Decoded messages are handed out before the socket is read again. Each pass reads at most
// kMaxFramePayload bytes. A malformed stream aborts the socket, so Connected is false from then
// on.
std::optional<Message> ViewerConnection::Receive(std::chrono::milliseconds timeout) {
    QDeadlineTimer deadline(timeout);
    while (true) {
        if (std::optional<Message> message = reader_.Next()) return message;
        if (socket_.bytesAvailable() > 0) {
            if (!reader_.Append(socket_.read(static_cast<qint64>(kMaxFramePayload)))) {
                socket_.abort();
                return std::nullopt;
            }
            continue;
        }
        if (socket_.state() != QLocalSocket::ConnectedState || deadline.hasExpired()) {
            return std::nullopt;
        }
        socket_.waitForReadyRead(static_cast<int>(deadline.remainingTime()));
    }
}

}  // namespace kadoro
