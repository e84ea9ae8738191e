// SPDX-License-Identifier: GPL-3.0-or-later
// The frame reader: messages cut anywhere come out whole and in order; malformed frames stop it.
#include <gtest/gtest.h>

#include <QtEndian>

#include "channel/frame_reader.h"
#include "channel/viewer_protocol.h"

namespace kadoro {
namespace {

// Four-byte big-endian length, as the frame header carries it: LengthPrefix(8) gives the bytes 00
// 00 00 08.
QByteArray LengthPrefix(quint32 length) {
    QByteArray bytes(4, '\0');
    qToBigEndian(length, bytes.data());
    return bytes;
}

// A frame written by hand, for the shapes the builders never make.
QByteArray RawFrame(std::uint8_t kind, const QByteArray& body) {
    // The length counts the kind byte as well as the body, so a 7-byte body gets the prefix 8 and
    // an empty body gets 1.
    return LengthPrefix(static_cast<quint32>(body.size() + 1)) + char(kind) + body;
}

// Feeds one reader the stream in pieces of chunk bytes and drains every whole message after each
// piece. A frame split across pieces must come out exactly once, when its last byte arrives. With
// 10 bytes and chunk 3, the pieces are 3, 3, 3 and 1.
std::vector<Message> ReadAll(MessageDirection direction, const QByteArray& stream,
                             qsizetype chunk) {
    FrameReader reader(direction);
    std::vector<Message> messages;
    for (qsizetype offset = 0; offset < stream.size(); offset += chunk) {
        // Every piece of a well-formed stream must be accepted; a false here means valid bytes
        // were judged malformed.
        EXPECT_TRUE(reader.Append(
            QByteArrayView(stream).sliced(offset).first(std::min(chunk, stream.size() - offset))));
        while (std::optional<Message> message = reader.Next())
            messages.push_back(*message);
    }
    return messages;
}

// The explicit size 19 keeps the bytes after the embedded zero, which the C-string constructor
// would drop, so the body must pass through byte for byte.
const QByteArray kOddMacro("FileOpen(/a b\n\xFF\xFE\0c)", 19);
// Exactly at the macro limit: the largest body ExecuteFrame still frames, one byte under the case
// refused below.
const QByteArray kLargestMacro(static_cast<qsizetype>(kMaxMacroSize), 'm');

TEST(FrameReaderTest, MessagesToTheViewerSurviveAnyCutting) {
    const ViewerWindow window{0x0102030405060708};
    // Eight frames of different shapes, so that cuts land inside headers, kind bytes and bodies
    // alike.
    const QByteArray stream = HelloFrame() + *ExecuteFrame(kOddMacro) + FindWindowFrame() +
                              GetRectFrame(window) + SetRectFrame(window, -5, -7, 300, 200) +
                              *ExecuteFrame(kLargestMacro) + RaiseFrame(window) +
                              CloseFrame(window);
    // A chunk of 1 splits each header byte by byte, while stream.size() delivers everything in one
    // Append, so all eight messages must come out of a single Next loop.
    for (const qsizetype chunk :
         {qsizetype{1}, qsizetype{2}, qsizetype{3}, qsizetype{7}, qsizetype{4096}, stream.size()}) {
        SCOPED_TRACE(chunk);
        const std::vector<Message> messages = ReadAll(MessageDirection::ToViewer, stream, chunk);
        // ASSERT rather than EXPECT, because the indexing below needs all eight messages.
        ASSERT_EQ(messages.size(), 8u);
        EXPECT_TRUE(HelloNamesViewer(messages[0].body));
        EXPECT_EQ(messages[1].kind, MessageKind::Execute);
        EXPECT_EQ(messages[1].body, kOddMacro);
        EXPECT_EQ(messages[2].kind, MessageKind::FindWindow);
        EXPECT_EQ(WindowOf(messages[3].body)->id, window.id);
        EXPECT_EQ(messages[4].kind, MessageKind::SetRect);
        EXPECT_EQ(WindowOf(messages[4].body)->id, window.id);
        // Negative left and top must survive the round trip, so these fields are read as signed.
        const RequestedRect rect = *RequestedRectOf(messages[4].body);
        EXPECT_EQ(std::tie(rect.left, rect.top, rect.width, rect.height),
                  std::make_tuple(-5, -7, 300, 200));
        EXPECT_EQ(messages[5].body, kLargestMacro);
        EXPECT_EQ(messages[6].kind, MessageKind::Raise);
        EXPECT_EQ(messages[7].kind, MessageKind::Close);
    }
}

TEST(FrameReaderTest, RepliesSurviveAnyCutting) {
    const QByteArray stream =
        HelloAckFrame() + WindowFoundFrame({42}) + NoWindowFrame() + RectFrame({-10, 20, 310, 220});
    // With 5, the first cut falls one byte past the first four-byte header.
    for (const qsizetype chunk : {qsizetype{1}, qsizetype{5}, stream.size()}) {
        const std::vector<Message> messages = ReadAll(MessageDirection::FromViewer, stream, chunk);
        ASSERT_EQ(messages.size(), 4u);
        EXPECT_EQ(messages[0].kind, MessageKind::HelloAck);
        EXPECT_EQ(WindowOf(messages[1].body)->id, 42u);
        EXPECT_EQ(messages[2].kind, MessageKind::NoWindow);
        // A reply carries right and bottom, where the SetRect request carries width and height.
        const WindowRect rect = *RectOf(messages[3].body);
        EXPECT_EQ(std::tie(rect.left, rect.top, rect.right, rect.bottom),
                  std::make_tuple(-10, 20, 310, 220));
    }
}

TEST(FrameReaderTest, AMacroOverTheLimitIsNotFramed) {
    // One byte over kMaxMacroSize, ExecuteFrame gives an empty optional instead of a frame.
    EXPECT_FALSE(ExecuteFrame(QByteArray(static_cast<qsizetype>(kMaxMacroSize) + 1, 'm')));
}

struct MalformedCase {
    const char* name;
    MessageDirection direction;
    QByteArray bytes;
};

// gtest prints a parameter through PrintTo, so a failure shows the case name rather than a dump of
// its bytes.
void PrintTo(const MalformedCase& c, std::ostream* out) {
    *out << c.name;
}

class MalformedFrameTest : public testing::TestWithParam<MalformedCase> {};

TEST_P(MalformedFrameTest, StopsTheReaderForGood) {
    const MalformedCase& param = GetParam();
    // The good frame has to suit the direction, because a request read FromViewer is malformed in
    // itself, as the RequestSentToTheWindow case shows.
    FrameReader reader(param.direction);
    // Whole frames before the bad one still come out; nothing after it does.
    const QByteArray good =
        param.direction == MessageDirection::ToViewer ? FindWindowFrame() : NoWindowFrame();
    // The good frame and the bad bytes arrive in one Append, which returns false because of the
    // bad part.
    EXPECT_FALSE(reader.Append(good + param.bytes));
    EXPECT_TRUE(reader.malformed());
    // The frame parsed before the fault is still handed out.
    EXPECT_TRUE(reader.Next());
    // Once malformed, the reader stays malformed: it refuses even a well-formed frame, and Next
    // yields nothing more.
    EXPECT_FALSE(reader.Append(good));
    EXPECT_FALSE(reader.Next());
}

// ZeroLength leaves no room for the kind byte that a length always counts. HugeLength uses the
// largest value four bytes can hold. The lambda names each instance after its name field.
INSTANTIATE_TEST_SUITE_P(
    Frames, MalformedFrameTest,
    testing::Values(
        MalformedCase{"ZeroLength", MessageDirection::ToViewer, LengthPrefix(0)},
        // Only the length is given: it is refused before a byte of the body arrives.
        MalformedCase{"OverTheLimit", MessageDirection::ToViewer,
                      LengthPrefix(kMaxFramePayload + 1)},
        MalformedCase{"HugeLength", MessageDirection::ToViewer, LengthPrefix(0xFFFFFFFF)},
        MalformedCase{"UnknownKind", MessageDirection::ToViewer, RawFrame(0x7F, {})},
        MalformedCase{"ReplySentToTheViewer", MessageDirection::ToViewer, HelloAckFrame()},
        MalformedCase{"RequestSentToTheWindow", MessageDirection::FromViewer, FindWindowFrame()},
        MalformedCase{"FindWindowWithABody", MessageDirection::ToViewer,
                      RawFrame(0x03, QByteArray(1, 'x'))},
        MalformedCase{"ShortWindowId", MessageDirection::ToViewer,
                      RawFrame(0x04, QByteArray(7, 'x'))},
        MalformedCase{"LongRect", MessageDirection::FromViewer,
                      RawFrame(0x44, QByteArray(17, 'x'))},
        MalformedCase{"EmptyHello", MessageDirection::ToViewer, RawFrame(0x01, {})}),
    [](const testing::TestParamInfo<MalformedCase>& info) { return info.param.name; });

}  // namespace
}  // namespace kadoro
