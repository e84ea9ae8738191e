// What the window does with the viewer's window, each step a request to the channel's worker.
#pragma once

#include <chrono>

class QObject;

namespace kadoro {

class ViewerChannelWorker;

// The pause that lets the viewer act on a request before the next one looks at its window.
inline constexpr std::chrono::milliseconds kViewerPause{500};

// Sends the placement macro and, after pause, brings the viewer's window to the front. The
// second step is dropped when context has gone meanwhile.
void PlaceAndRaiseViewer(ViewerChannelWorker& viewer, QObject& context,
                         std::chrono::milliseconds pause);

// Moves the viewer's window to the screen's left edge at top, its width its old right edge and
// its height its old bottom edge. Nothing happens without a viewer window.
void MoveViewerWindowTo(ViewerChannelWorker& viewer, int top);

}  // namespace kadoro
