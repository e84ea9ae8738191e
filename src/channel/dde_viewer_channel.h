// SPDX-License-Identifier: GPL-3.0-or-later
// The viewer channel on Windows: the viewer program reached over DDE (service "LUMO", topic
// "System"), its window found by its class "LUMO". Free of Qt.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "channel/viewer_channel.h"

namespace kadoro {

// LUMO.EXE beside this program's executable.
std::string DefaultDdeViewerProgram();

struct DdeTimeouts {
    // How long one connect keeps trying while a viewer this channel started is still running (a
    // fresh viewer needs a moment before it serves DDE); otherwise a connect is a single try.
    std::chrono::milliseconds connect{3000};
    // How long a macro waits for the viewer to take it.
    std::chrono::milliseconds reply{1000};
};

// DDE conversations belong to the thread that holds them: the channel's DDE instance is made on
// the thread that first opens the link, and every later call and the destructor must come on
// that thread (the window's viewer worker does so). That thread needs no message loop of its
// own: each DDE call runs the conversation's messages while it waits.
class DdeViewerChannel : public ViewerChannel {
public:
    // viewerProgram is started with the argument "/DDE".
    explicit DdeViewerChannel(std::string viewerProgram = DefaultDdeViewerProgram(),
                              DdeTimeouts timeouts = DdeTimeouts());
    ~DdeViewerChannel() override;
    DdeViewerChannel(const DdeViewerChannel&) = delete;
    DdeViewerChannel& operator=(const DdeViewerChannel&) = delete;

    bool StartViewer(ViewerShow show) override;

    bool OpenLink() override;
    // False once the conversation has ended or the viewer's DDE window is gone, as it is when
    // the viewer has ended without saying goodbye (killed, crashed).
    bool LinkAlive() override;
    // The bytes of macro, as they are, with the NUL that ends CF_TEXT after them, in an
    // XTYP_EXECUTE that waits up to the reply timeout for the viewer to take them.
    void Execute(const std::string& macro) override;
    void CloseLink() override;

    std::optional<ViewerWindow> FindWindow() override;
    std::optional<WindowRect> GetWindowRect(ViewerWindow window) override;
    void MoveWindow(ViewerWindow window, int left, int top, int width, int height) override;
    void RaiseWindow(ViewerWindow window) override;
    void PostClose(ViewerWindow window) override;

    WindowRect DesktopRect() const override;

private:
    bool Initialize();
    bool TryConnect();
    bool Connect();
    bool StartedViewerRunning() const;

    std::string viewerProgram_;
    DdeTimeouts timeouts_;
    unsigned long instance_ = 0;  // the DDE management library's instance of this channel
    void* service_ = nullptr;     // string handles of "LUMO" and "System"
    void* topic_ = nullptr;
    void* conversation_ = nullptr;
    void* startedViewer_ = nullptr;  // the process this channel started last
};

}  // namespace kadoro
