// Placing, raising and moving the viewer's window through the channel's worker.
#include "viewer/viewer_window_moves.h"

#include <QPointer>
#include <QTimer>

#include <optional>

#include "channel/viewer_channel_worker.h"
#include "channel/viewer_macros.h"

namespace kadoro {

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

void MoveViewerWindowTo(ViewerChannelWorker& viewer, int top) {
    viewer.Post([top](ViewerChannel& channel) {
        const std::optional<ViewerWindow> window = channel.FindWindow();
        if (!window) return;
        if (const std::optional<WindowRect> rect = channel.GetWindowRect(*window))
            channel.MoveWindow(*window, 0, top, rect->right, rect->bottom);
    });
}

}  // namespace kadoro
