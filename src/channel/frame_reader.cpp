// SPDX-License-Identifier: GPL-3.0-or-later
// The incremental frame reader.
#include "channel/frame_reader.h"

#include <QtEndian>

#include <algorithm>

namespace kadoro {

bool FrameReader::Append(QByteArrayView bytes) {
    if (malformed_) return false;
    // Never more than one frame's header and body is held: what is appended beyond the frame
    // being completed is cut off as soon as that frame is.
    while (!bytes.isEmpty()) {
        const qsizetype room =
            static_cast<qsizetype>(kFrameLengthSize + kMaxFramePayload) - pending_.size();
        if (room <= 0) {  // cannot happen: a full buffer always holds a whole frame
            malformed_ = true;
            return false;
        }
        const QByteArrayView piece = bytes.first(std::min(room, bytes.size()));
        pending_.append(piece.data(), piece.size());
        bytes = bytes.sliced(piece.size());
        if (!TakeFrames()) return false;
    }
    return true;
}

std::optional<Message> FrameReader::Next() {
    if (messages_.empty()) return std::nullopt;
    Message message = std::move(messages_.front());
    messages_.pop_front();
    return message;
}

bool FrameReader::TakeFrames() {
    qsizetype start = 0;
    while (pending_.size() - start >= static_cast<qsizetype>(kFrameLengthSize)) {
        const quint32 length = qFromBigEndian<quint32>(pending_.constData() + start);
        if (length == 0 || length > kMaxFramePayload) {
            malformed_ = true;
            break;
        }
        const qsizetype payloadStart = start + static_cast<qsizetype>(kFrameLengthSize);
        if (pending_.size() <= payloadStart) break;  // the kind byte is not in yet
        const auto kind = static_cast<std::uint8_t>(pending_.at(payloadStart));
        const std::size_t bodySize = length - 1;
        if (!IsKindFor(direction_, kind) ||
            !BodySizeFits(static_cast<MessageKind>(kind), bodySize)) {
            malformed_ = true;
            break;
        }
        if (pending_.size() - payloadStart < static_cast<qsizetype>(length)) break;
        messages_.push_back(
            Message{static_cast<MessageKind>(kind), pending_.mid(payloadStart + 1, length - 1)});
        start = payloadStart + static_cast<qsizetype>(length);
    }
    if (malformed_) {
        pending_.clear();
        pending_.squeeze();
        return false;
    }
    pending_.remove(0, start);
    return true;
}

}  // namespace kadoro
