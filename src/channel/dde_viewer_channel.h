// The viewer channel on Windows: the viewer program reached over DDE (service "LUMO", topic
// "System"), its window found by its class "LUMO". Free of Qt.
#pragma once

#include <cstdint>
#include <string>

#include "channel/viewer_channel.h"

namespace kadoro {

// LUMO.EXE beside this program's executable.
std::string DefaultDdeViewerProgram();

// DDE conversations belong to the thread that opened them: construct and use the channel on one
// thread, which runs a message loop (a window's thread does). Macros are sent without waiting
// for their reply, and go out as that loop runs.
class DdeViewerChannel : public ViewerChannel {
public:
    // viewerProgram is started with the argument "/DDE". readyMilliseconds bounds the wait for a
    // viewer this channel started to take input before its link is tried.
    explicit DdeViewerChannel(std::string viewerProgram = DefaultDdeViewerProgram(),
                              unsigned readyMilliseconds = 3000);
    ~DdeViewerChannel() override;
    DdeViewerChannel(const DdeViewerChannel&) = delete;
    DdeViewerChannel& operator=(const DdeViewerChannel&) = delete;

    bool StartViewer(ViewerShow show) override;

    bool OpenLink() override;
    bool LinkOpen() const override;
    // The bytes of macro, as they are, with a NUL after them, as CF_TEXT in an asynchronous
    // XTYP_EXECUTE.
    void Execute(const std::string& macro) override;
    void CloseLink() override;

    std::optional<ViewerWindow> FindWindow() override;
    std::optional<WindowRect> GetWindowRect(ViewerWindow window) override;
    void MoveWindow(ViewerWindow window, int left, int top, int width, int height) override;
    void RaiseWindow(ViewerWindow window) override;
    void PostClose(ViewerWindow window) override;

    WindowRect DesktopRect() const override;

private:
    bool Connect();

    std::string viewerProgram_;
    unsigned readyMilliseconds_;
    unsigned long instance_ = 0;  // the DDE management library's instance of this channel
    void* service_ = nullptr;     // string handles of "LUMO" and "System"
    void* topic_ = nullptr;
    void* conversation_ = nullptr;
};

}  // namespace kadoro
