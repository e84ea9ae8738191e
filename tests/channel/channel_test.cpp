// SPDX-License-Identifier: GPL-3.0-or-later
// The viewer channel against the real lumo: the link, the macros as sent, the window requests.
#include <signal.h>

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>

#include <functional>

#include "lumo/lumo_test.h"

namespace kadoro::test {
namespace {

using ChannelTest = LumoTest;

// The arguments a running process was started with, after its program.
QList<QByteArray> ArgumentsOf(qint64 pid) {
    QFile file(QStringLiteral("/proc/%1/cmdline").arg(pid));
    if (!file.open(QIODevice::ReadOnly)) return {};
    QList<QByteArray> arguments = file.read(4096).split('\0');
    arguments.removeFirst();
    arguments.removeLast();  // after the last NUL
    return arguments;
}

bool SameRect(const WindowRect& a, const WindowRect& b) {
    return std::tie(a.left, a.top, a.right, a.bottom) == std::tie(b.left, b.top, b.right, b.bottom);
}

TEST_F(ChannelTest, LinkOpensAfterTheHelloAndCloses) {
    ASSERT_TRUE(channel_.StartViewer(ViewerShow::Normal));
    ASSERT_TRUE(channel_.OpenLink());
    EXPECT_TRUE(channel_.LinkAlive());
    EXPECT_TRUE(WaitForTagged("link", 1));
    channel_.CloseLink();
    EXPECT_FALSE(channel_.LinkAlive());
    ASSERT_EQ(sandbox_.Pids().size(), 1u);
    EXPECT_EQ(ArgumentsOf(sandbox_.Pids()[0]), QList<QByteArray>{"/DDE"});
}

struct ViewerEndCase {
    const char* name;
    // Ends the linked lumo with process id pid.
    std::function<void(LocalViewerChannel& channel, qint64 pid)> end;
};

void PrintTo(const ViewerEndCase& c, std::ostream* out) {
    *out << c.name;
}

class ViewerEndTest : public ChannelTest, public testing::WithParamInterface<ViewerEndCase> {};

TEST_P(ViewerEndTest, TheLinkIsNoLongerAliveOnceTheViewerHasGone) {
    ASSERT_TRUE(channel_.StartViewer(ViewerShow::Normal));
    ASSERT_TRUE(channel_.OpenLink());
    ASSERT_TRUE(WaitForTagged("link", 1));
    EXPECT_TRUE(channel_.LinkAlive());
    const qint64 pid = sandbox_.Pids().at(0);

    GetParam().end(channel_, pid);
    ASSERT_TRUE(ProcessEventsUntil([&] { return !LumoRunning(pid); }));
    EXPECT_TRUE(ProcessEventsUntil([&] { return !channel_.LinkAlive(); }));
    // Gone for good: the next question does not bring it back.
    EXPECT_FALSE(channel_.LinkAlive());
}

INSTANTIATE_TEST_SUITE_P(
    Lumo, ViewerEndTest,
    testing::Values(ViewerEndCase{"Killed",
                                  [](LocalViewerChannel&, qint64 pid) {
                                      ASSERT_EQ(::kill(static_cast<pid_t>(pid), SIGKILL), 0);
                                  }},
                    ViewerEndCase{"ClosedItsWindow",
                                  [](LocalViewerChannel& channel, qint64) {
                                      const std::optional<ViewerWindow> window =
                                          channel.FindWindow();
                                      ASSERT_TRUE(window);
                                      channel.PostClose(*window);
                                  }}),
    [](const testing::TestParamInfo<ViewerEndCase>& info) { return info.param.name; });

TEST_F(ChannelTest, AStoppedViewerIsStillAlive) {
    ASSERT_TRUE(channel_.StartViewer(ViewerShow::Normal));
    ASSERT_TRUE(channel_.OpenLink());
    const qint64 pid = sandbox_.Pids().at(0);
    ASSERT_EQ(::kill(static_cast<pid_t>(pid), SIGSTOP), 0);
    // A stopped viewer answers nothing, but its end of the link stays: it may go on later.
    channel_.Execute("ZoomRate(50)");
    EXPECT_TRUE(channel_.LinkAlive());
    ASSERT_EQ(::kill(static_cast<pid_t>(pid), SIGCONT), 0);
    EXPECT_TRUE(WaitForTagged("macro", 1));
    EXPECT_TRUE(channel_.LinkAlive());
}

TEST_F(ChannelTest, NothingIsSentWithoutALink) {
    channel_.Execute("ZoomRate(10)");
    ASSERT_TRUE(channel_.StartViewer(ViewerShow::Normal));
    ASSERT_TRUE(WaitForWindow());
    channel_.Execute("ZoomRate(20)");
    ASSERT_TRUE(channel_.OpenLink());
    channel_.CloseLink();
    channel_.Execute("ZoomRate(30)");
    ASSERT_TRUE(channel_.OpenLink());
    channel_.Execute("ZoomRate(40)");
    ASSERT_TRUE(WaitForTagged("macro", 1));
    // A round trip on the window connection gives any stray macro time to arrive too.
    ASSERT_TRUE(channel_.FindWindow());
    EXPECT_EQ(sandbox_.Macros(), std::vector<QByteArray>{"ZoomRate(40)"});
}

TEST_F(ChannelTest, MacrosArriveByteForByte) {
    const std::vector<QByteArray> macros = {
        FileOpenMacro("/photos/with spaces/P0000001.JPG"),
        FileOpenMacro("/photos/new\nline/P0000002.J6I"),
        FileOpenMacro("/photos/\xFF\xFE not utf-8/\x81\x40.JPG"),
        "ZoomRate(150)",
        "ZoomRate(-10)",
        "Rotate(L)",
        "Rotate(R)",
        "SetWindowPos(0,0,0,500,300,0)",
    };
    ASSERT_TRUE(channel_.StartViewer(ViewerShow::Normal));
    ASSERT_TRUE(channel_.OpenLink());
    for (const QByteArray& macro : macros)
        channel_.Execute(macro.toStdString());
    ASSERT_TRUE(WaitForTagged("macro", macros.size()));
    EXPECT_EQ(sandbox_.Macros(), macros);

    // The placement macro put the window's outer frame at 0,0 with 500 x 300.
    const std::optional<ViewerWindow> window = channel_.FindWindow();
    ASSERT_TRUE(window);
    const std::optional<WindowRect> rect = channel_.GetWindowRect(*window);
    ASSERT_TRUE(rect);
    EXPECT_TRUE(SameRect(*rect, {0, 0, 500, 300}));
}

TEST_F(ChannelTest, WindowRequestsWorkWithoutTheLink) {
    ASSERT_TRUE(channel_.StartViewer(ViewerShow::Normal));
    const std::optional<ViewerWindow> window = WaitForWindow();
    ASSERT_TRUE(window);

    channel_.MoveWindow(*window, 10, 20, 300, 200);
    const std::optional<WindowRect> rect = channel_.GetWindowRect(*window);
    ASSERT_TRUE(rect);
    EXPECT_TRUE(SameRect(*rect, {10, 20, 310, 220}));
    // An id that is not the window's is answered with no window and moves nothing.
    const ViewerWindow other{window->id + 1};
    EXPECT_FALSE(channel_.GetWindowRect(other));
    channel_.MoveWindow(other, 0, 0, 100, 100);
    channel_.RaiseWindow(*window);
    EXPECT_TRUE(SameRect(*channel_.GetWindowRect(*window), {10, 20, 310, 220}));

    const qint64 pid = sandbox_.Pids().at(0);
    channel_.PostClose(other);
    channel_.PostClose(*window);
    EXPECT_TRUE(ProcessEventsUntil([&] { return !LumoRunning(pid); }));
    EXPECT_FALSE(channel_.FindWindow());
    EXPECT_EQ(
        sandbox_.Tagged("window"),
        (std::vector<QByteArray>{"find", "set-rect 10,20,300,200", "get-rect", "get-rect",
                                 "set-rect 0,0,100,100", "raise", "get-rect", "close", "close"}));
}

TEST_F(ChannelTest, OpenLinkStartsTheViewerWhenNoneAnswers) {
    ASSERT_TRUE(channel_.OpenLink());
    ASSERT_EQ(sandbox_.Pids().size(), 1u);
    EXPECT_EQ(ArgumentsOf(sandbox_.Pids()[0]), (QList<QByteArray>{"/DDE", "/MINNOACTIVE"}));
    EXPECT_TRUE(channel_.FindWindow());
}

TEST_F(ChannelTest, OpenLinkFailsAtOnceWithoutAViewerProgram) {
    // With a long connect timeout, a channel that waited for a viewer it never started would
    // take a minute; it must give up after its single try.
    LocalViewerChannel channel(QString::fromStdString(files_.Join("no-such-lumo")),
                               ViewerTimeouts{std::chrono::minutes(1), std::chrono::seconds(1)});
    QElapsedTimer elapsed;
    elapsed.start();
    EXPECT_FALSE(channel.StartViewer(ViewerShow::Normal));
    EXPECT_FALSE(channel.OpenLink());
    EXPECT_FALSE(channel.LinkAlive());
    EXPECT_FALSE(channel.FindWindow());
    EXPECT_LT(elapsed.elapsed(), 30'000);
    EXPECT_TRUE(sandbox_.Pids().empty());
}

TEST_F(ChannelTest, OnlyOneOfTwoViewersStartedAtOnceServes) {
    QProcess::startDetached(LumoProgram(), {"/DDE"});
    QProcess::startDetached(LumoProgram(), {"/DDE"});
    ASSERT_TRUE(ProcessEventsUntil([&] { return sandbox_.Pids().size() == 2; }));
    const std::vector<qint64> pids = sandbox_.Pids();
    ASSERT_TRUE(ProcessEventsUntil([&] { return LumoRunning(pids[0]) != LumoRunning(pids[1]); }));
    ASSERT_TRUE(channel_.OpenLink());
    EXPECT_EQ(sandbox_.Tagged("link").size(), 1u);
    EXPECT_EQ(sandbox_.Pids().size(), 2u);  // the link did not need a third
}

TEST_F(ChannelTest, AViewerThatVanishedLeavesTheChannelUsable) {
    ASSERT_TRUE(channel_.StartViewer(ViewerShow::Normal));
    ASSERT_TRUE(channel_.OpenLink());
    const std::optional<ViewerWindow> window = channel_.FindWindow();
    ASSERT_TRUE(window);
    const qint64 pid = sandbox_.Pids().at(0);
    ::kill(static_cast<pid_t>(pid), SIGKILL);
    ASSERT_TRUE(ProcessEventsUntil([&] { return !LumoRunning(pid); }));

    channel_.Execute("Rotate(L)");
    channel_.MoveWindow(*window, 0, 0, 100, 100);
    EXPECT_FALSE(channel_.GetWindowRect(*window));
    EXPECT_FALSE(channel_.FindWindow());
    // Its socket file is left behind; the next viewer removes it and serves.
    ASSERT_TRUE(channel_.OpenLink());
    EXPECT_EQ(sandbox_.Pids().size(), 2u);
    EXPECT_TRUE(channel_.FindWindow());
}

}  // namespace
}  // namespace kadoro::test
