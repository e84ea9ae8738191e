// SPDX-License-Identifier: GPL-3.0-or-later
// The viewer channel on Linux: the lumo program, reached over a local socket.
#pragma once

#include <QString>

#include <chrono>
#include <memory>

#include "channel/viewer_channel.h"
#include "channel/viewer_protocol.h"

namespace kadoro {

class ViewerConnection;

// The program lumo beside this program's executable.
QString DefaultViewerProgram();

struct ViewerTimeouts {
    // How long one connect keeps trying while a viewer this channel started is still running
    // (a fresh viewer needs a moment before it listens); otherwise a connect is a single try.
    std::chrono::milliseconds connect{3000};
    // How long the hello and each window query wait for their reply.
    std::chrono::milliseconds reply{1000};
};

class LocalViewerChannel : public ViewerChannel {
public:
    explicit LocalViewerChannel(QString viewerProgram = DefaultViewerProgram(),
                                ViewerTimeouts timeouts = ViewerTimeouts());
    ~LocalViewerChannel() override;
    LocalViewerChannel(const LocalViewerChannel&) = delete;
    LocalViewerChannel& operator=(const LocalViewerChannel&) = delete;

    bool StartViewer(ViewerShow show) override;

    bool OpenLink() override;
    // False once lumo has closed the link's socket, as the system does for a lumo that ended.
    bool LinkAlive() override;
    // A macro over kMaxMacroSize is not sent.
    void Execute(const std::string& macro) override;
    void CloseLink() override;

    std::optional<ViewerWindow> FindWindow() override;
    std::optional<WindowRect> GetWindowRect(ViewerWindow window) override;
    void MoveWindow(ViewerWindow window, int left, int top, int width, int height) override;
    void RaiseWindow(ViewerWindow window) override;
    void PostClose(ViewerWindow window) override;

    // The primary screen's geometry; empty without a screen.
    WindowRect DesktopRect() const override;

private:
    std::unique_ptr<ViewerConnection> ConnectLink();
    bool StartedViewerRunning() const;
    ViewerConnection* WindowConnection();
    std::optional<Message> Ask(const QByteArray& frame);
    void Tell(const QByteArray& frame);

    QString viewerProgram_;
    ViewerTimeouts timeouts_;
    qint64 startedPid_ = 0;
    std::unique_ptr<ViewerConnection> link_;
    std::unique_ptr<ViewerConnection> windowConnection_;
};

}  // namespace kadoro
