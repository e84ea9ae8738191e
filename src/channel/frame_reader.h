// SPDX-License-Identifier: GPL-3.0-or-later
// Cuts a byte stream of the viewer protocol into messages, whatever the chunks it arrives in.
#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <deque>
#include <optional>

#include "channel/viewer_protocol.h"

namespace kadoro {

// A frame is judged as soon as its length and kind byte are in: a length of 0 or over the
// limit, a kind not sent in this direction, or a body size the kind does not have makes the
// stream malformed, before any of its body is buffered. A malformed stream stays malformed and
// yields nothing more; its connection is to be closed.
class FrameReader {
public:
    explicit FrameReader(MessageDirection direction) : direction_(direction) {}

    // Takes the next bytes of the stream; false once it is malformed.
    bool Append(QByteArrayView bytes);
    // The oldest complete message not yet taken.
    std::optional<Message> Next();
    bool malformed() const { return malformed_; }

private:
    bool TakeFrames();

    MessageDirection direction_;
    QByteArray pending_;  // the start of the frame not yet complete: at most one frame
    std::deque<Message> messages_;
    bool malformed_ = false;
};

}  // namespace kadoro
