// SPDX-License-Identifier: GPL-3.0-or-later
// Serving one client of the viewer protocol.
#include "server_connection.h"

namespace kadoro::lumo {
namespace {

// Socket data is taken in pieces of this size, so that a client sending without pause cannot
// make lumo hold more than one frame of it.
constexpr qint64 kReadPiece = 16 * 1024;

}  // namespace

// The socket is the parent, so the connection is deleted along with the socket.
ServerConnection::ServerConnection(QLocalSocket* socket, ViewerRequests& requests,
                                   const TraceWriter& trace)
    : QObject(socket), socket_(socket), requests_(requests), trace_(trace) {
    // Qt buffers at most one largest frame from the socket, which, with kReadPiece, bounds what a
    // client can make lumo hold.
    socket_->setReadBufferSize(static_cast<qint64>(kFrameLengthSize + kMaxFramePayload));
    connect(socket_, &QLocalSocket::readyRead, this, &ServerConnection::ReadFrames);
    // Deleting the socket also deletes this connection as its child.
    connect(socket_, &QLocalSocket::disconnected, socket_, &QObject::deleteLater);
    // Bytes that came before the readyRead connection are read now.
    ReadFrames();
}

void ServerConnection::ReadFrames() {
    // Drop does not delete the socket at once, so dropped_ is what stops both loops after a
    // protocol break.
    while (!dropped_ && socket_->bytesAvailable() > 0) {
        const bool wellFormed = reader_.Append(socket_->read(kReadPiece));
        // Every whole message the reader yields is handled before a malformed piece drops the
        // connection.
        while (!dropped_) {
            const std::optional<Message> message = reader_.Next();
            if (!message) break;
            Handle(*message);
        }
        if (!wellFormed) Drop("malformed frame");
    }
}

void ServerConnection::Handle(const Message& message) {
    switch (message.kind) {
        case MessageKind::Hello:
            // linked_ is set only here, after a hello that names the viewer service.
            if (!HelloNamesViewer(message.body)) return Drop("hello for another service");
            linked_ = true;
            trace_.Write("link", "open");
            return Reply(HelloAckFrame());
        case MessageKind::Execute:
            // Only Execute needs the link; the window requests below are answered without one.
            if (!linked_) return Drop("execute without a link");
            return requests_.Execute(message.body);
        case MessageKind::FindWindow: {
            const std::optional<ViewerWindow> window = requests_.FindWindow();
            return Reply(window ? WindowFoundFrame(*window) : NoWindowFrame());
        }
        case MessageKind::GetRect: {
            // A body without a readable window becomes ViewerWindow{}, which WindowRectOf is left
            // to refuse.
            const std::optional<WindowRect> rect =
                requests_.WindowRectOf(WindowOf(message.body).value_or(ViewerWindow{}));
            return Reply(rect ? RectFrame(*rect) : NoWindowFrame());
        }
        case MessageKind::SetRect:
            // A SetRect whose rectangle cannot be read is ignored. Like Raise, Close and Execute,
            // it gets no reply.
            if (const auto rect = RequestedRectOf(message.body)) {
                requests_.SetWindowRect(WindowOf(message.body).value_or(ViewerWindow{}), *rect);
            }
            return;
        case MessageKind::Raise:
            return requests_.Raise(WindowOf(message.body).value_or(ViewerWindow{}));
        case MessageKind::Close:
            return requests_.Close(WindowOf(message.body).value_or(ViewerWindow{}));
        default:
            return Drop("reply sent to the viewer");  // the reader lets none through
    }
}

// Runs once even if called again. abort discards unsent replies, and deleting the socket later
// takes this connection with it.
void ServerConnection::Drop(const QByteArray& why) {
    if (dropped_) return;
    dropped_ = true;
    trace_.Write("dropped", why);
    socket_->abort();
    socket_->deleteLater();
}

void ServerConnection::Reply(const QByteArray& frame) {
    // flush writes the reply now rather than waiting for the event loop.
    socket_->write(frame);
    socket_->flush();
}

}  // namespace kadoro::lumo
