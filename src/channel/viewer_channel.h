// SPDX-License-Identifier: GPL-3.0-or-later
// Everything the window asks of the image viewer: starting it, the command link, and its window.
// Free of Qt, so that each platform's channel (a local socket to lumo here, DDE on Windows) sits
// behind it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace kadoro {

// How a started viewer's window first appears.
enum class ViewerShow {
    Normal,               // the button's start: shown and active
    MinimizedNoActivate,  // the start inside OpenLink: minimised, the focus stays here
};

// A window of the viewer that has been found. The id means nothing to the caller.
struct ViewerWindow {
    std::uint64_t id = 0;
};

// A window rectangle in desktop coordinates; right and bottom lie just outside the window, so
// the width is right - left.
struct WindowRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

class ViewerChannel {
public:
    virtual ~ViewerChannel() = default;

    // Starts the viewer program with its link argument. False when it could not be started.
    virtual bool StartViewer(ViewerShow show) = 0;

    // Opens the command link. When the first attempt fails, the viewer is started once more
    // (minimised, not activated) and, if that start succeeded, the link is tried once more.
    virtual bool OpenLink() = 0;
    // Whether the link is open and the viewer at its other end is still there: false from the
    // moment the viewer has gone (quit, killed, crashed), once this side can see it. Never waits.
    virtual bool LinkAlive() = 0;
    // Sends one macro text and returns at once; no reply is read. Without a link nothing is sent.
    virtual void Execute(const std::string& macro) = 0;
    virtual void CloseLink() = 0;

    // The viewer's top-level window, when a viewer is running. Works without the link.
    virtual std::optional<ViewerWindow> FindWindow() = 0;
    virtual std::optional<WindowRect> GetWindowRect(ViewerWindow window) = 0;
    // Moves and resizes the window's outer frame, repainting it.
    virtual void MoveWindow(ViewerWindow window, int left, int top, int width, int height) = 0;
    virtual void RaiseWindow(ViewerWindow window) = 0;
    // Asks the viewer to close; does not wait for it.
    virtual void PostClose(ViewerWindow window) = 0;

    // The desktop's rectangle, as the window placement needs it. Asked on the window's thread;
    // it answers at once.
    virtual WindowRect DesktopRect() const = 0;
};

}  // namespace kadoro
