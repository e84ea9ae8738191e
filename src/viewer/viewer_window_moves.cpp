// SPDX-License-Identifier: GPL-3.0-or-later
// Placing, raising and moving the viewer's window through the channel's worker.
#include "viewer/viewer_window_moves.h"

#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <optional>

#include "channel/viewer_channel_worker.h"
#include "channel/viewer_macros.h"

namespace kadoro {

// The raise waits for pause so the viewer can act on the placement macro before its window is
// looked up; the timer fires on context's thread, and the window is searched for only when the
// raise request runs.
void PlaceAndRaiseViewer(ViewerChannelWorker& viewer, QObject& context,
                         std::chrono::milliseconds pause) {
    viewer.Post([](ViewerChannel& channel) { channel.Execute(PlaceWindowMacro()); });
    QTimer::singleShot(pause, &context, [&viewer] {
        viewer.Post([](ViewerChannel& channel) {
            if (const std::optional<ViewerWindow> window = channel.FindWindow())
                channel.RaiseWindow(*window);
        });
    });
}

// Cleared first, so a missing window or rect leaves no height rather than an older one; a window
// with top 20 and bottom 220 keeps 200.
void ReadViewerHeight(ViewerChannelWorker& viewer, ViewerHeight height) {
    viewer.Post([height = std::move(height)](ViewerChannel& channel) {
        height->reset();
        const std::optional<ViewerWindow> window = channel.FindWindow();
        if (!window) return;
        if (const std::optional<WindowRect> rect = channel.GetWindowRect(*window))
            *height = rect->bottom - rect->top;
    });
}

// The desktop's bottom is read on the calling thread, before the request is posted.
void MoveViewerWindowTo(ViewerChannelWorker& viewer, int top, ViewerHeight height) {
    // Cut short where it would reach past the desktop's bottom, which would push it up over
    // whatever sits above it.
    const int bottom = viewer.DesktopRect().bottom;
    // With a desktop bottom of 1080 and top 900, room is 180; with top at or below the bottom,
    // there is no room and no cap.
    const std::optional<int> room = bottom > top ? std::optional<int>(bottom - top) : std::nullopt;
    viewer.Post([top, room, height = std::move(height)](ViewerChannel& channel) {
        const std::optional<ViewerWindow> window = channel.FindWindow();
        if (!window) return;
        if (const std::optional<WindowRect> rect = channel.GetWindowRect(*window)) {
            // A wanted height of 400 against a room of 180 gives 180; with no kept height the
            // window keeps its own.
            const int wanted = height->value_or(rect->bottom - rect->top);
            channel.MoveWindow(*window, 0, top, rect->right,
                               std::min(wanted, room.value_or(wanted)));
        }
    });
}

}  // namespace kadoro
