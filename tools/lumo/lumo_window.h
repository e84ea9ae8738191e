// SPDX-License-Identifier: GPL-3.0-or-later
// lumo's window: shows the file the last FileOpen named, zoomed and turned as the macros say,
// and answers the window requests of the channel.
#pragma once

#include <QByteArray>
#include <QTimer>
#include <QWidget>

#include <optional>

#include "trace_writer.h"
#include "viewer_requests.h"

class QScrollArea;

namespace kadoro::lumo {

class ImageView;

class LumoWindow : public QWidget, public ViewerRequests {
    Q_OBJECT

public:
    explicit LumoWindow(const TraceWriter& trace);

    void Execute(const QByteArray& macro) override;
    std::optional<ViewerWindow> FindWindow() override;
    std::optional<WindowRect> WindowRectOf(ViewerWindow window) override;
    void SetWindowRect(ViewerWindow window, const RequestedRect& rect) override;
    void Raise(ViewerWindow window) override;
    void Close(ViewerWindow window) override;

    void OpenFile(const QByteArray& path);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    ViewerWindow Id() const;
    bool IsThisWindow(ViewerWindow window) const;
    void SetZoom(std::int64_t percent);
    void Turn(int quarterTurns);
    // Places the outer frame at the asked rectangle, held to the screens' available geometry.
    void PlaceFrame(const RequestedRect& asked);
    // Decodes the current file again for the current window size, zoom and turn.
    void ShowCurrentFile(bool newFile);

    const TraceWriter& trace_;
    QScrollArea* scroll_;
    ImageView* view_;
    QTimer refitTimer_;
    QByteArray path_;
    std::optional<int> zoomPercent_;  // none: fit to the window
    int quarterTurns_ = 0;            // clockwise
};

}  // namespace kadoro::lumo
