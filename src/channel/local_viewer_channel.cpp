// SPDX-License-Identifier: GPL-3.0-or-later
// The viewer channel over a local socket to lumo.
#include "channel/local_viewer_channel.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>

#include <thread>

#include "channel/process_state.h"
#include "channel/viewer_connection.h"
#include "channel/viewer_socket_path.h"

namespace kadoro {
namespace {

// The pause between tries in ConnectLink. It does not count the time each try itself takes, which
// can be up to the reply timeout for the connect and again for the hello.
constexpr std::chrono::milliseconds kConnectRetryPause{20};

}  // namespace

QString DefaultViewerProgram() {
    return QCoreApplication::applicationDirPath() + QStringLiteral("/lumo");
}

LocalViewerChannel::LocalViewerChannel(QString viewerProgram, ViewerTimeouts timeouts)
    : viewerProgram_(std::move(viewerProgram)), timeouts_(timeouts) {}

LocalViewerChannel::~LocalViewerChannel() = default;

// Returns as soon as the process is started detached, without waiting for it to listen.
// ConnectLink's retries cover that wait. The pid is kept for StartedViewerRunning, and a later
// start replaces it.
bool LocalViewerChannel::StartViewer(ViewerShow show) {
    if (viewerProgram_.isEmpty()) return false;
    QStringList arguments{QString::fromLatin1(kViewerLinkArgument)};
    if (show == ViewerShow::MinimizedNoActivate) {
        arguments.append(QString::fromLatin1(kViewerMinimizedArgument));
    }
    qint64 pid = 0;
    if (!QProcess::startDetached(viewerProgram_, arguments, QString(), &pid)) return false;
    startedPid_ = pid;
    return true;
}

bool LocalViewerChannel::OpenLink() {
    // Dropping the old link first lets its unsent bytes go out before a new connection takes its
    // place.
    CloseLink();
    link_ = ConnectLink();
    // The first ConnectLink is a single try unless a viewer started earlier is still running.
    // After a successful start, the second ConnectLink keeps retrying for as long as the new
    // viewer runs, up to the connect timeout.
    if (!link_ && StartViewer(ViewerShow::MinimizedNoActivate)) link_ = ConnectLink();
    return link_ != nullptr;
}

bool LocalViewerChannel::LinkAlive() {
    return link_ && link_->Connected();
}

void LocalViewerChannel::Execute(const std::string& macro) {
    if (!link_) return;
    const QByteArrayView bytes(macro.data(), static_cast<qsizetype>(macro.size()));
    // An empty optional means nothing is sent, as for a macro over kMaxMacroSize.
    if (const std::optional<QByteArray> frame = ExecuteFrame(bytes)) link_->Send(*frame);
}

void LocalViewerChannel::CloseLink() {
    // Execute returns without waiting, so its queued bytes are given up to the reply timeout to
    // leave before the socket is destroyed.
    if (link_) link_->WaitUntilSent(timeouts_.reply);
    link_.reset();
}

std::optional<ViewerWindow> LocalViewerChannel::FindWindow() {
    const std::optional<Message> reply = Ask(FindWindowFrame());
    if (!reply || reply->kind != MessageKind::WindowFound) return std::nullopt;
    return WindowOf(reply->body);
}

std::optional<WindowRect> LocalViewerChannel::GetWindowRect(ViewerWindow window) {
    const std::optional<Message> reply = Ask(GetRectFrame(window));
    if (!reply || reply->kind != MessageKind::Rect) return std::nullopt;
    return RectOf(reply->body);
}

void LocalViewerChannel::MoveWindow(ViewerWindow window, int left, int top, int width, int height) {
    Tell(SetRectFrame(window, left, top, width, height));
}

void LocalViewerChannel::RaiseWindow(ViewerWindow window) {
    Tell(RaiseFrame(window));
}

void LocalViewerChannel::PostClose(ViewerWindow window) {
    Tell(CloseFrame(window));
}

WindowRect LocalViewerChannel::DesktopRect() const {
    // The primary screen is only asked for under a QGuiApplication. Under a plain core application
    // the result is an empty rectangle.
    const QScreen* screen = qobject_cast<QGuiApplication*>(QCoreApplication::instance())
                                ? QGuiApplication::primaryScreen()
                                : nullptr;
    if (screen == nullptr) return {};
    const QRect area = screen->geometry();
    // QRect::right() is left + width - 1, so right and bottom are built from the width and height
    // instead. This puts them just outside the window: a 1920x1080 screen at 0,0 gives 0, 0, 1920,
    // 1080.
    return WindowRect{area.left(), area.top(), area.left() + area.width(),
                      area.top() + area.height()};
}

std::unique_ptr<ViewerConnection> LocalViewerChannel::ConnectLink() {
    QElapsedTimer elapsed;
    elapsed.start();
    while (true) {
        const QString folder = ViewerRuntimeFolder();
        if (std::unique_ptr<ViewerConnection> connection =
                ViewerConnection::Connect(folder, timeouts_.reply)) {
            // A connection only becomes the link once the hello is sent and the first reply is a
            // HelloAck. Any other reply, or none within the reply timeout, counts as a failed try.
            if (connection->Send(HelloFrame())) {
                const std::optional<Message> reply = connection->Receive(timeouts_.reply);
                if (reply && reply->kind == MessageKind::HelloAck) return connection;
            }
        }
        // With no started viewer, startedPid_ is 0 and ProcessRunning is false, so the loop ends
        // after one try.
        if (!StartedViewerRunning() || elapsed.elapsed() >= timeouts_.connect.count()) {
            return nullptr;
        }
        std::this_thread::sleep_for(kConnectRetryPause);
    }
}

bool LocalViewerChannel::StartedViewerRunning() const {
    return ProcessRunning(startedPid_);
}

// Window queries use a connection of their own, with no hello, apart from link_. It is made again
// whenever it is missing or closed, and it can be null when that connect fails.
ViewerConnection* LocalViewerChannel::WindowConnection() {
    if (!windowConnection_ || !windowConnection_->Connected()) {
        windowConnection_ = ViewerConnection::Connect(ViewerRuntimeFolder(), timeouts_.reply);
    }
    return windowConnection_.get();
}

std::optional<Message> LocalViewerChannel::Ask(const QByteArray& frame) {
    ViewerConnection* connection = WindowConnection();
    if (connection == nullptr || !connection->Send(frame)) {
        // A failed send drops the connection, so the next question connects afresh.
        windowConnection_.reset();
        return std::nullopt;
    }
    std::optional<Message> reply = connection->Receive(timeouts_.reply);
    // A reply that did not come may still come later; a fresh connection keeps the next
    // question from reading it as its own answer.
    if (!reply) windowConnection_.reset();
    return reply;
}

void LocalViewerChannel::Tell(const QByteArray& frame) {
    ViewerConnection* connection = WindowConnection();
    if (connection == nullptr || !connection->Send(frame)) {
        windowConnection_.reset();
        return;
    }
    // No reply confirms a told frame, so the bytes are given up to the reply timeout to leave.
    connection->WaitUntilSent(timeouts_.reply);
}

}  // namespace kadoro
