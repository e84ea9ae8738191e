// SPDX-License-Identifier: GPL-3.0-or-later
// What the window does with the viewer's window, each step a request to the channel's worker.
#pragma once

#include <chrono>
#include <memory>
#include <optional>

class QObject;

namespace kadoro {

class ViewerChannelWorker;

// The pause that lets the viewer act on a request before the next one looks at its window.
inline constexpr std::chrono::milliseconds kViewerPause{500};

// Sends the placement macro and, after pause, brings the viewer's window to the front. The
// second step is dropped when context has gone meanwhile.
void PlaceAndRaiseViewer(ViewerChannelWorker& viewer, QObject& context,
                         std::chrono::milliseconds pause);

// A height of the viewer's window kept between requests; only requests read and write it, so it
// lives on the worker's thread.
using ViewerHeight = std::shared_ptr<std::optional<int>>;

// Keeps the viewer window's outer height in height, or none without a viewer window.
void ReadViewerHeight(ViewerChannelWorker& viewer, ViewerHeight height);

// Moves the viewer's window to the screen's left edge at top, its width its old right edge and
// its outer height the one kept in height, else its own, as far as the desktop reaches down.
// Nothing happens without a viewer window.
void MoveViewerWindowTo(ViewerChannelWorker& viewer, int top, ViewerHeight height);

}  // namespace kadoro
