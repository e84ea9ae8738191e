// SPDX-License-Identifier: GPL-3.0-or-later
// The messages between the window and the viewer: their kinds, byte layouts and frames.
#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <cstddef>
#include <cstdint>
#include <optional>

#include "channel/viewer_channel.h"

namespace kadoro {

// A frame is a 4-byte big-endian length, then that many payload bytes: one kind byte and the
// kind's body. Integers in bodies are big-endian; a window id is 8 bytes, a coordinate 4 (signed).
inline constexpr std::size_t kFrameLengthSize = 4;
inline constexpr std::size_t kMaxFramePayload = 64 * 1024;
inline constexpr std::size_t kMaxMacroSize = kMaxFramePayload - 1;

// The names the client must give in its hello, as the DDE service and topic were.
inline constexpr char kViewerService[] = "LUMO";
inline constexpr char kViewerTopic[] = "System";

// The argument that asks lumo to serve the channel, and the one added for a start minimised
// without taking the focus (ViewerShow::MinimizedNoActivate).
inline constexpr char kViewerLinkArgument[] = "/DDE";
inline constexpr char kViewerMinimizedArgument[] = "/MINNOACTIVE";

enum class MessageKind : std::uint8_t {
    // To the viewer.
    Hello = 0x01,       // service, NUL, topic
    Execute = 0x02,     // the macro bytes verbatim; only after a hello on the same connection
    FindWindow = 0x03,  // empty
    GetRect = 0x04,     // window id
    SetRect = 0x05,     // window id, left, top, width, height
    Raise = 0x06,       // window id
    Close = 0x07,       // window id
    // From the viewer.
    HelloAck = 0x41,     // empty
    WindowFound = 0x42,  // window id
    NoWindow = 0x43,     // empty
    Rect = 0x44,         // left, top, right, bottom
};

// Which side reads a stream: each accepts only the kinds sent to it.
enum class MessageDirection { ToViewer, FromViewer };

struct Message {
    MessageKind kind = MessageKind::FindWindow;
    QByteArray body;
};

// Whether a kind byte names a message sent in that direction.
bool IsKindFor(MessageDirection direction, std::uint8_t kind);
// Whether a body of this size is well-formed for the kind.
bool BodySizeFits(MessageKind kind, std::size_t bodySize);

// Whole frames, ready to write. ExecuteFrame gives nothing for a macro over kMaxMacroSize.
QByteArray HelloFrame();
std::optional<QByteArray> ExecuteFrame(QByteArrayView macro);
QByteArray FindWindowFrame();
QByteArray GetRectFrame(ViewerWindow window);
QByteArray SetRectFrame(ViewerWindow window, int left, int top, int width, int height);
QByteArray RaiseFrame(ViewerWindow window);
QByteArray CloseFrame(ViewerWindow window);
QByteArray HelloAckFrame();
QByteArray WindowFoundFrame(ViewerWindow window);
QByteArray NoWindowFrame();
QByteArray RectFrame(const WindowRect& rect);

// The size a SetRect asks for, as left, top, width and height.
struct RequestedRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// Body readers; nothing when the body does not have the kind's layout.
bool HelloNamesViewer(QByteArrayView body);
std::optional<ViewerWindow> WindowOf(QByteArrayView body);  // GetRect, Raise, Close, WindowFound
std::optional<RequestedRect> RequestedRectOf(QByteArrayView body);  // SetRect, after the id
std::optional<WindowRect> RectOf(QByteArrayView body);              // Rect

}  // namespace kadoro
