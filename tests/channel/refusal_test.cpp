// SPDX-License-Identifier: GPL-3.0-or-later
// The channel's refusals: frames that break the protocol, and runtime folders other users reach.
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QLocalSocket>
#include <QProcess>
#include <QtEndian>

#include <filesystem>

#include "channel/viewer_protocol.h"
#include "channel/viewer_socket_path.h"
#include "lumo/lumo_test.h"

namespace kadoro::test {
namespace {

// The same four-byte big-endian header the frame builders write: LengthPrefix(1) + '\x7F' is a
// whole frame of one kind byte and no body.
QByteArray LengthPrefix(quint32 length) {
    QByteArray bytes(4, '\0');
    qToBigEndian(length, bytes.data());
    return bytes;
}

// One stream that breaks the protocol, together with the single reason lumo must record for
// dropping it.
struct BadStreamCase {
    const char* name;
    QByteArray bytes;
    QByteArray reason;  // as lumo's trace gives it
};

void PrintTo(const BadStreamCase& c, std::ostream* out) {
    *out << c.name;
}

// LumoTest supplies the sandbox, the channel to lumo and the event-loop waits used below.
class BadStreamTest : public LumoTest, public testing::WithParamInterface<BadStreamCase> {};

// lumo closes the connection that sent the bad bytes and goes on serving the others.
TEST_P(BadStreamTest, ClosesThatConnectionOnly) {
    // The regular channel is linked first, so there is a healthy connection whose survival is
    // checked after the offender is dropped.
    ASSERT_TRUE(channel_.StartViewer(ViewerShow::Normal));
    ASSERT_TRUE(channel_.OpenLink());
    // A second, raw connection to the same socket in the sandbox's runtime folder, carrying the
    // bad bytes with no framing help.
    QLocalSocket offender;
    offender.connectToServer(ViewerSocketPath(QString::fromStdString(sandbox_.runtimeFolder())));
    ASSERT_TRUE(offender.waitForConnected(5000));
    offender.write(GetParam().bytes);
    offender.flush();
    // Passes only once lumo closes the offender's side; a lumo that kept waiting for more bytes
    // would make this wait time out.
    EXPECT_TRUE(
        ProcessEventsUntil([&] { return offender.state() == QLocalSocket::UnconnectedState; }));
    // Exactly one "dropped" record, with the case's reason, so the regular connection was not
    // dropped along with the offender.
    EXPECT_EQ(sandbox_.Tagged("dropped"), std::vector<QByteArray>{GetParam().reason});

    // The regular channel still gets its macro run and still finds the window.
    channel_.Execute("Rotate(R)");
    EXPECT_TRUE(WaitForTagged("macro", 1));
    EXPECT_TRUE(channel_.FindWindow());
}

// WrongBodySize has length 3, covering the kind byte and two body bytes. JustOverTheLimit sends
// body bytes too, so the refusal cannot rest on the body being absent. HelloToAnotherService has
// length 13: the kind byte plus 12 explicit bytes, whose size keeps the embedded zero.
INSTANTIATE_TEST_SUITE_P(
    Lumo, BadStreamTest,
    testing::Values(BadStreamCase{"UnknownKind", LengthPrefix(1) + '\x7F', "malformed frame"},
                    BadStreamCase{"WrongBodySize", LengthPrefix(3) + QByteArray("\x03xy", 3),
                                  "malformed frame"},
                    BadStreamCase{"ZeroLength", LengthPrefix(0), "malformed frame"},
                    // The length alone: lumo must not wait for, or make room for, a gigabyte.
                    BadStreamCase{"Oversized", LengthPrefix(0x40000000), "malformed frame"},
                    BadStreamCase{"JustOverTheLimit",
                                  LengthPrefix(kMaxFramePayload + 1) + QByteArray(4096, '\x02'),
                                  "malformed frame"},
                    BadStreamCase{"ExecuteWithoutHello", *ExecuteFrame("Rotate(L)"),
                                  "execute without a link"},
                    BadStreamCase{"HelloToAnotherService",
                                  LengthPrefix(13) + '\x01' + QByteArray("OTHER\0System", 12),
                                  "hello for another service"}),
    [](const testing::TestParamInfo<BadStreamCase>& info) { return info.param.name; });

// lumo refuses to serve from the folder, and a channel refuses to reach a lumo served from it.
struct UnsafeFolderCase {
    const char* name;
    mode_t mode;
    // When true, the folder's mode is left alone and only the path to it goes through a symbolic
    // link, so mode goes unused.
    bool symbolicLink;
};

void PrintTo(const UnsafeFolderCase& c, std::ostream* out) {
    *out << c.name;
}

class UnsafeFolderTest : public LumoTest, public testing::WithParamInterface<UnsafeFolderCase> {
protected:
    // Makes the runtime folder unsafe, or points XDG_RUNTIME_DIR at a link to it.
    void MakeUnsafe() {
        // XDG_RUNTIME_DIR is pointed at a link made among the test's own files, so lumo and the
        // channel reach the real folder only through that link.
        if (GetParam().symbolicLink) {
            const std::string link = files_.Join("runtime-link");
            std::filesystem::create_directory_symlink(sandbox_.runtimeFolder(), link);
            qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(link));
        } else {
            // 0750 and 0701 each open one group or other permission bit that 0700 keeps closed.
            ASSERT_EQ(::chmod(sandbox_.runtimeFolder().c_str(), GetParam().mode), 0);
        }
    }
    // Undoes either kind of change, whichever was made, putting back mode 0700 and the real path
    // for what follows.
    void MakeSafe() {
        ::chmod(sandbox_.runtimeFolder().c_str(), 0700);
        qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(sandbox_.runtimeFolder()));
    }
};

TEST_P(UnsafeFolderTest, LumoRefusesToListen) {
    MakeUnsafe();
    QProcess lumo;
    // Started with /DDE in the unsafe folder, lumo must exit with status 1 and say so on stderr.
    lumo.start(LumoProgram(), {"/DDE"});
    ASSERT_TRUE(lumo.waitForFinished(10000));
    EXPECT_EQ(lumo.exitCode(), 1);
    EXPECT_TRUE(lumo.readAllStandardError().contains("lumo: not serving the viewer channel: "));
    MakeSafe();
    // No socket file may be left: lumo refused before creating one.
    EXPECT_FALSE(std::filesystem::exists(
        ViewerSocketPath(QString::fromStdString(sandbox_.runtimeFolder())).toStdString()));
}

TEST_P(UnsafeFolderTest, ChannelRefusesToConnect) {
    // lumo starts while the folder is still safe, and its window must exist, so the failures below
    // come from the folder check alone.
    ASSERT_TRUE(channel_.StartViewer(ViewerShow::Normal));
    ASSERT_TRUE(WaitForWindow());
    MakeUnsafe();
    // A fresh channel, built with an empty string after the folder became unsafe.
    LocalViewerChannel channel{QString()};
    EXPECT_FALSE(channel.OpenLink());
    EXPECT_FALSE(channel.FindWindow());
    MakeSafe();
    // The same channel object connects once the folder is safe again, so the refusal is decided at
    // each attempt rather than remembered.
    EXPECT_TRUE(channel.OpenLink());
}

INSTANTIATE_TEST_SUITE_P(Lumo, UnsafeFolderTest,
                         testing::Values(UnsafeFolderCase{"GroupBits", 0750, false},
                                         UnsafeFolderCase{"OtherBits", 0701, false},
                                         UnsafeFolderCase{"SymbolicLink", 0700, true}),
                         [](const testing::TestParamInfo<UnsafeFolderCase>& info) {
                             return info.param.name;
                         });

// A socket file of another user is neither connected to nor removed as stale.
TEST_F(LumoTest, ASocketOfAnotherUserIsLeftAlone) {
    // Handing a file to another user needs root; without it the test is skipped, not failed.
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to give a file to another user";
    const std::string socketPath =
        ViewerSocketPath(QString::fromStdString(sandbox_.runtimeFolder())).toStdString();
    // A plain listening Unix socket at the viewer's path, not lumo, so all that is tested is
    // whether its owner is checked.
    const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(listener, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The zeroed address keeps the last byte of sun_path zero, so the copied path stays
    // terminated; a longer path would be cut.
    socketPath.copy(address.sun_path, sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(listener, 4), 0);
    // uid and gid 65534 give the socket file to another account while it keeps listening.
    ASSERT_EQ(::chown(socketPath.c_str(), 65534, 65534), 0);

    LocalViewerChannel channel{QString()};
    // The channel must not use a socket owned by someone else, even one that accepts connections.
    EXPECT_FALSE(channel.FindWindow());
    QProcess lumo;
    lumo.start(LumoProgram(), {"/DDE"});
    ASSERT_TRUE(lumo.waitForFinished(10000));
    EXPECT_EQ(lumo.exitCode(), 1);
    // The file still exists, so lumo neither served over it nor removed it as stale.
    EXPECT_TRUE(std::filesystem::exists(socketPath));
    ::close(listener);
}

}  // namespace
}  // namespace kadoro::test
