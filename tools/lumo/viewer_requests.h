// SPDX-License-Identifier: GPL-3.0-or-later
// What lumo's server asks of the viewer for each message it receives.
#pragma once

#include <QByteArray>

#include <optional>

#include "channel/viewer_channel.h"
#include "channel/viewer_protocol.h"

namespace kadoro::lumo {

class ViewerRequests {
public:
    virtual ~ViewerRequests() = default;

    virtual void Execute(const QByteArray& macro) = 0;
    // The shown window, when there is one.
    virtual std::optional<ViewerWindow> FindWindow() = 0;
    // The requests below do nothing, or answer nothing, for a window id that is not the shown
    // window's.
    virtual std::optional<WindowRect> WindowRectOf(ViewerWindow window) = 0;
    virtual void SetWindowRect(ViewerWindow window, const RequestedRect& rect) = 0;
    virtual void Raise(ViewerWindow window) = 0;
    virtual void Close(ViewerWindow window) = 0;
};

}  // namespace kadoro::lumo
