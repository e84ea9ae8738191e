// SPDX-License-Identifier: GPL-3.0-or-later
// Building and reading the frames of the viewer protocol.
#include "channel/viewer_protocol.h"

#include <QtEndian>

#include <initializer_list>

namespace kadoro {
namespace {

// Field widths of the bodies: a SetRect body is 8 + 16 = 24 bytes and a Rect body 16.
constexpr std::size_t kWindowIdSize = 8;
constexpr std::size_t kCoordinateSize = 4;
constexpr std::size_t kRectSize = 4 * kCoordinateSize;
// Upper bound on a hello body, applied by BodySizeFits; the hello built here is service, one NUL,
// then topic.
constexpr std::size_t kMaxHelloBody = 256;

// The length field counts the kind byte plus the body. An empty FindWindow is 00 00 00 01 then 03,
// five bytes in all; an Execute of "Rotate(L)" has length 10 and is 14 bytes long.
QByteArray Frame(MessageKind kind, QByteArrayView body = {}) {
    QByteArray frame(static_cast<qsizetype>(kFrameLengthSize), '\0');
    // Written into the zero-filled four-byte prefix before anything is appended, so the kind byte
    // lands right after it.
    qToBigEndian(static_cast<quint32>(body.size() + 1), frame.data());
    frame.append(static_cast<char>(kind));
    frame.append(body.data(), body.size());
    return frame;
}

void AppendWindow(QByteArray& body, ViewerWindow window) {
    char bytes[kWindowIdSize];
    // The id always goes out as 8 big-endian bytes.
    qToBigEndian(static_cast<quint64>(window.id), bytes);
    body.append(bytes, sizeof bytes);
}

// Each value takes 4 big-endian bytes in the order given; a left of -1 goes out as FF FF FF FF.
void AppendCoordinates(QByteArray& body, std::initializer_list<int> values) {
    for (const int value : values) {
        char bytes[kCoordinateSize];
        qToBigEndian(static_cast<qint32>(value), bytes);
        body.append(bytes, sizeof bytes);
    }
}

int CoordinateAt(QByteArrayView body, std::size_t offset) {
    return qFromBigEndian<qint32>(body.data() + offset);  // callers checked the size
}

QByteArray WindowFrame(MessageKind kind, ViewerWindow window) {
    QByteArray body;
    AppendWindow(body, window);
    return Frame(kind, body);
}

}  // namespace

// Any byte may be cast to the enum; a byte that names no listed kind falls through to the final
// return and is refused in both directions.
bool IsKindFor(MessageDirection direction, std::uint8_t kind) {
    switch (static_cast<MessageKind>(kind)) {
        case MessageKind::Hello:
        case MessageKind::Execute:
        case MessageKind::FindWindow:
        case MessageKind::GetRect:
        case MessageKind::SetRect:
        case MessageKind::Raise:
        case MessageKind::Close:
            return direction == MessageDirection::ToViewer;
        case MessageKind::HelloAck:
        case MessageKind::WindowFound:
        case MessageKind::NoWindow:
        case MessageKind::Rect:
            return direction == MessageDirection::FromViewer;
    }
    return false;
}

// Checks only the length, not the content. Execute may be empty and can reach kMaxMacroSize, which
// with the kind byte fills kMaxFramePayload exactly.
bool BodySizeFits(MessageKind kind, std::size_t bodySize) {
    switch (kind) {
        case MessageKind::Hello:
            return bodySize >= 1 && bodySize <= kMaxHelloBody;
        case MessageKind::Execute:
            return bodySize <= kMaxMacroSize;
        case MessageKind::FindWindow:
        case MessageKind::HelloAck:
        case MessageKind::NoWindow:
            return bodySize == 0;
        case MessageKind::GetRect:
        case MessageKind::Raise:
        case MessageKind::Close:
        case MessageKind::WindowFound:
            return bodySize == kWindowIdSize;
        case MessageKind::SetRect:
            return bodySize == kWindowIdSize + kRectSize;
        case MessageKind::Rect:
            return bodySize == kRectSize;
    }
    return false;
}

QByteArray HelloFrame() {
    QByteArray body(kViewerService);
    body.append('\0');
    body.append(kViewerTopic);
    return Frame(MessageKind::Hello, body);
}

std::optional<QByteArray> ExecuteFrame(QByteArrayView macro) {
    // The same limit that BodySizeFits applies, so a frame built here passes the reader's size
    // check.
    if (static_cast<std::size_t>(macro.size()) > kMaxMacroSize) return std::nullopt;
    return Frame(MessageKind::Execute, macro);
}

QByteArray FindWindowFrame() {
    return Frame(MessageKind::FindWindow);
}

QByteArray GetRectFrame(ViewerWindow window) {
    return WindowFrame(MessageKind::GetRect, window);
}

QByteArray SetRectFrame(ViewerWindow window, int left, int top, int width, int height) {
    QByteArray body;
    AppendWindow(body, window);
    AppendCoordinates(body, {left, top, width, height});
    return Frame(MessageKind::SetRect, body);
}

QByteArray RaiseFrame(ViewerWindow window) {
    return WindowFrame(MessageKind::Raise, window);
}

QByteArray CloseFrame(ViewerWindow window) {
    return WindowFrame(MessageKind::Close, window);
}

QByteArray HelloAckFrame() {
    return Frame(MessageKind::HelloAck);
}

QByteArray WindowFoundFrame(ViewerWindow window) {
    return WindowFrame(MessageKind::WindowFound, window);
}

QByteArray NoWindowFrame() {
    return Frame(MessageKind::NoWindow);
}

QByteArray RectFrame(const WindowRect& rect) {
    QByteArray body;
    // Rect carries right and bottom, whereas SetRect carries width and height.
    AppendCoordinates(body, {rect.left, rect.top, rect.right, rect.bottom});
    return Frame(MessageKind::Rect, body);
}

// An exact byte match with what HelloFrame sends; one extra trailing byte or a change of case
// fails.
bool HelloNamesViewer(QByteArrayView body) {
    QByteArray expected(kViewerService);
    expected.append('\0');
    expected.append(kViewerTopic);
    return body == expected;
}

std::optional<ViewerWindow> WindowOf(QByteArrayView body) {
    // Only a lower bound is checked here, so for a longer body such as a SetRect the first 8 bytes
    // are read as the id.
    if (static_cast<std::size_t>(body.size()) < kWindowIdSize) return std::nullopt;
    return ViewerWindow{qFromBigEndian<quint64>(body.data())};
}

std::optional<RequestedRect> RequestedRectOf(QByteArrayView body) {
    // Skips the 8-byte id and reads the four coordinates at offsets 8, 12, 16 and 20.
    if (static_cast<std::size_t>(body.size()) != kWindowIdSize + kRectSize) return std::nullopt;
    constexpr std::size_t first = kWindowIdSize;
    return RequestedRect{CoordinateAt(body, first), CoordinateAt(body, first + 4),
                         CoordinateAt(body, first + 8), CoordinateAt(body, first + 12)};
}

std::optional<WindowRect> RectOf(QByteArrayView body) {
    if (static_cast<std::size_t>(body.size()) != kRectSize) return std::nullopt;
    return WindowRect{CoordinateAt(body, 0), CoordinateAt(body, 4), CoordinateAt(body, 8),
                      CoordinateAt(body, 12)};
}

}  // namespace kadoro
