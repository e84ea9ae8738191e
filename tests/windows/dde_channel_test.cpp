// SPDX-License-Identifier: GPL-3.0-or-later
// The DDE viewer channel in a real DDE conversation with lumo-dde.exe: macros arrive byte for
// byte, the link is refused when no server runs and seen gone when the viewer ends, the viewer's
// window is found, moved and closed.
#include "channel/dde_viewer_channel.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <thread>

#include "channel/viewer_macros.h"
#include "support/fixture_files.h"
#include "support/temp_folder.h"
#include "support/windows_paths.h"
#include "windows/child_process.h"

#undef FindWindow

namespace kadoro {
namespace {

using Macros = std::vector<std::string>;

// Runs this thread's messages, which carry the DDE conversation, until done holds or the time
// is up; whether done held.
bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    for (;;) {
        MSG message{};
        while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&message);
            ::DispatchMessageW(&message);
        }
        if (done()) return true;
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// The macros lumo-dde recorded: "<length>:<bytes>\n" each.
Macros ReadRecord(const std::string& path) {
    Macros macros;
    test::Bytes bytes;
    try {
        bytes = test::ReadFileBytes(path);
    } catch (const std::exception&) {
        return macros;
    }
    const std::string text(bytes.begin(), bytes.end());
    std::size_t at = 0;
    while (at < text.size()) {
        const auto colon = text.find(':', at);
        if (colon == std::string::npos) break;
        const std::size_t length = std::stoul(text.substr(at, colon - at));
        if (colon + 1 + length + 1 > text.size()) break;  // still being written
        macros.push_back(text.substr(colon + 1, length));
        at = colon + 1 + length + 1;
    }
    return macros;
}

class DdeChannelTest : public testing::Test {
protected:
    DdeChannelTest() {
        ::SetEnvironmentVariableW(L"LUMO_DDE_RECORD", test::PathFromUtf8(record_).c_str());
    }
    ~DdeChannelTest() override {
        // No viewer outlives its test: each serves the one service name.
        DdeViewerChannel closer(viewer_);
        closer.CloseLink();
        PumpUntil(
            [&] {
                const auto window = closer.FindWindow();
                if (window) closer.PostClose(*window);
                return !window.has_value();
            },
            std::chrono::seconds(10));
        ::SetEnvironmentVariableW(L"LUMO_DDE_RECORD", nullptr);
    }

    test::TempFolder folder_;
    std::string record_ = folder_.Join("macros.txt");
    std::string viewer_ = test::ProgramBeside(KADORO_LUMO_DDE_NAME);
};

TEST_F(DdeChannelTest, EveryMacroArrivesByteForByte) {
    DdeViewerChannel channel(viewer_);
    ASSERT_TRUE(channel.StartViewer(ViewerShow::Normal));
    ASSERT_TRUE(channel.OpenLink());
    ASSERT_TRUE(channel.LinkAlive());
    const Macros sent = {
        PlaceWindowMacro(),
        // A path in code page 932 bytes ("写真" and "カ"), as the viewer reads them.
        FileOpenMacro("C:\\\x8E\xCA\x90\x5E\\P\x83\x4A.J6I"),
        // UTF-8 bytes go as they are too.
        FileOpenMacro("D:\\出力\\1997-11-23 1405 012.j6i"),
        ZoomRateMacro(100),
        ZoomRateMacro(-10),
        ZoomRateMacro(410),
        RotateLeftMacro(),
        RotateRightMacro(),
        FileOpenMacro("C:\\a;b,c(d).jpg"),
    };
    for (const std::string& macro : sent)
        channel.Execute(macro);
    EXPECT_TRUE(PumpUntil([&] { return ReadRecord(record_).size() >= sent.size(); },
                          std::chrono::seconds(20)));
    EXPECT_EQ(ReadRecord(record_), sent);
}

TEST_F(DdeChannelTest, MacrosArriveFromAThreadWithoutAMessageLoop) {
    // As the window's viewer worker uses the channel: made on one thread, then linked, used and
    // ended on a thread of its own that never runs a message loop.
    const Macros sent = {PlaceWindowMacro(), FileOpenMacro("C:\\P0000012.J6I"), ZoomRateMacro(100),
                         RotateRightMacro()};
    auto channel = std::make_unique<DdeViewerChannel>(viewer_);
    bool linked = false;
    std::thread worker([&] {
        linked = channel->OpenLink();
        for (const std::string& macro : sent)
            channel->Execute(macro);
        channel.reset();
    });
    worker.join();
    ASSERT_TRUE(linked);
    EXPECT_TRUE(PumpUntil([&] { return ReadRecord(record_).size() >= sent.size(); },
                          std::chrono::seconds(20)));
    EXPECT_EQ(ReadRecord(record_), sent);
}

TEST_F(DdeChannelTest, TheViewersWindowIsFoundMovedAndClosed) {
    DdeViewerChannel channel(viewer_);
    EXPECT_FALSE(channel.FindWindow().has_value()) << "no viewer runs yet";
    ASSERT_TRUE(channel.StartViewer(ViewerShow::Normal));
    std::optional<ViewerWindow> window;
    ASSERT_TRUE(PumpUntil([&] { return (window = channel.FindWindow()).has_value(); },
                          std::chrono::seconds(10)));

    channel.MoveWindow(*window, 10, 20, 300, 200);
    const auto rect = channel.GetWindowRect(*window);
    ASSERT_TRUE(rect.has_value());
    EXPECT_EQ(rect->left, 10);
    EXPECT_EQ(rect->top, 20);
    EXPECT_EQ(rect->right, 310);
    EXPECT_EQ(rect->bottom, 220);

    channel.PostClose(*window);
    EXPECT_TRUE(
        PumpUntil([&] { return !channel.FindWindow().has_value(); }, std::chrono::seconds(10)))
        << "the viewer closes on WM_CLOSE";
}

// Ends the viewer's process at once, as a kill from the task manager does: the viewer says no
// goodbye to its conversations.
void KillViewer(DdeViewerChannel& channel) {
    const std::optional<ViewerWindow> window = channel.FindWindow();
    ASSERT_TRUE(window.has_value());
    DWORD id = 0;
    ::GetWindowThreadProcessId(reinterpret_cast<HWND>(static_cast<std::uintptr_t>(window->id)),
                               &id);
    HANDLE process = ::OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, id);
    ASSERT_NE(process, nullptr);
    EXPECT_TRUE(::TerminateProcess(process, 9));
    EXPECT_EQ(::WaitForSingleObject(process, 10000), WAIT_OBJECT_0);
    ::CloseHandle(process);
}

struct ViewerEndCase {
    const char* name;
    void (*end)(DdeViewerChannel& channel);
};

void PrintTo(const ViewerEndCase& c, std::ostream* out) {
    *out << c.name;
}

class DdeViewerEndTest : public DdeChannelTest,
                         public testing::WithParamInterface<ViewerEndCase> {};

TEST_P(DdeViewerEndTest, TheLinkIsNoLongerAliveOnceTheViewerHasGone) {
    DdeViewerChannel channel(viewer_);
    ASSERT_TRUE(channel.OpenLink());
    EXPECT_TRUE(channel.LinkAlive());
    GetParam().end(channel);
    EXPECT_TRUE(PumpUntil([&] { return !channel.LinkAlive(); }, std::chrono::seconds(10)));
    EXPECT_FALSE(channel.LinkAlive());
    // Nothing is left to take a macro.
    channel.Execute(ZoomRateMacro(50));
    EXPECT_TRUE(ReadRecord(record_).empty());
}

INSTANTIATE_TEST_SUITE_P(Ends, DdeViewerEndTest,
                         testing::Values(ViewerEndCase{"Killed", &KillViewer},
                                         ViewerEndCase{"Closed",
                                                       [](DdeViewerChannel& channel) {
                                                           const auto window = channel.FindWindow();
                                                           ASSERT_TRUE(window.has_value());
                                                           channel.PostClose(*window);
                                                       }}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DdeChannelTest, OpeningTheLinkStartsTheViewerWhenNoneRuns) {
    DdeViewerChannel channel(viewer_);
    ASSERT_TRUE(channel.OpenLink());
    EXPECT_TRUE(channel.FindWindow().has_value());
    channel.Execute(RotateLeftMacro());
    EXPECT_TRUE(PumpUntil([&] { return !ReadRecord(record_).empty(); }, std::chrono::seconds(20)));
    EXPECT_EQ(ReadRecord(record_), Macros{RotateLeftMacro()});
}

TEST_F(DdeChannelTest, TheLinkIsRefusedWhenNoServerRuns) {
    DdeViewerChannel channel(folder_.Join("no-such-viewer.exe"));
    EXPECT_FALSE(channel.OpenLink());
    EXPECT_FALSE(channel.LinkAlive());
    EXPECT_FALSE(channel.FindWindow().has_value());
}

TEST_F(DdeChannelTest, NothingIsSentWithoutALinkNorAfterItClosed) {
    DdeViewerChannel channel(viewer_);
    channel.Execute("FileOpen(C:\\before.jpg)");
    ASSERT_TRUE(channel.OpenLink());
    channel.Execute(ZoomRateMacro(50));
    ASSERT_TRUE(
        PumpUntil([&] { return ReadRecord(record_).size() == 1; }, std::chrono::seconds(20)));
    channel.CloseLink();
    EXPECT_FALSE(channel.LinkAlive());
    channel.Execute("FileOpen(C:\\after.jpg)");
    PumpUntil([] { return false; }, std::chrono::milliseconds(300));
    EXPECT_EQ(ReadRecord(record_), Macros{ZoomRateMacro(50)});
}

}  // namespace
}  // namespace kadoro
