// SPDX-License-Identifier: GPL-3.0-or-later
// The fixture of the window tests that drive the real lumo: the main window over a source folder
// of small files, a channel to the lumo built with the tests, short pauses, and a sandbox that
// keeps each test's lumo to itself.
#pragma once

#include <gtest/gtest.h>

#include <QByteArray>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "channel/local_viewer_channel.h"
#include "gui/gui_test.h"
#include "gui/main_window_test_access.h"
#include "gui/message_box_doubles.h"
#include "support/fixture_files.h"
#include "support/temp_folder.h"
#include "support/viewer_sandbox.h"

namespace kadoro {

class ViewerWindowTest : public GuiTest {
protected:
    void TearDown() override {
        window_.reset();
        sandbox_.EndViewers();
        GuiTest::TearDown();
    }

    // Writes the files (a few bytes each) into the source folder and opens the window on it.
    void OpenWindowOn(const std::vector<std::string>& names) {
        for (const std::string& name : names)
            test::WriteFileBytes(source_.Join(name), {'x'});
        OpenWindow();
    }
    void OpenWindow() {
        window_ = std::make_unique<MainWindow>(boxes_, config_.Join("KADORO.INI"),
                                               std::make_unique<LocalViewerChannel>(viewerProgram_),
                                               kTestPause);
        ASSERT_TRUE(window_->folders().SetSourceFolder(source_.path()));
        ASSERT_TRUE(window_->folders().SetDestinationFolder(destination_.path()));
    }

    TForm1& form() { return window_->form(); }

    ViewerState& state() { return window_->viewerState(); }

    // Starts lumo and links to it, as the user does, and waits until the link is up.
    void Link() {
        form().linkButton()->click();
        ASSERT_TRUE(ProcessEventsUntil([this] { return state().linked(); }));
        ASSERT_TRUE(WaitForMacros(1));
    }

    // Clicks the link button and lets the window's events run until the attempt has ended.
    bool ClickLinkAndWaitForTheAttempt() {
        bool ended = false;
        const QMetaObject::Connection connection = QObject::connect(
            &window_->viewerLink(), &ViewerLink::linkAttemptEnded, [&ended] { ended = true; });
        form().linkButton()->click();
        const bool result = ProcessEventsUntil([&ended] { return ended; });
        QObject::disconnect(connection);
        return result;
    }

    // Lets the window's events run until every request given to the viewer so far is done.
    bool WaitForViewerRequests() {
        bool done = false;
        MainWindowTestAccess::Viewer(*window_).Ask<bool>(
            &form(), [](ViewerChannel&) { return true; }, [&done](bool) { done = true; });
        return ProcessEventsUntil([&done] { return done; });
    }

    // Lets lumo's trace catch up until it holds at least count macros.
    bool WaitForMacros(std::size_t count) {
        return ProcessEventsUntil([&] { return sandbox_.Macros().size() >= count; });
    }
    // The macros lumo received after the first skip of them. Nothing waits for a macro that is
    // not sent, so a test that expects none sends a marker after it and waits for the marker.
    std::vector<QByteArray> MacrosAfter(std::size_t skip) {
        const std::vector<QByteArray> all = sandbox_.Macros();
        return {all.begin() + static_cast<std::ptrdiff_t>(std::min(skip, all.size())), all.end()};
    }
    // Sends a marker macro and waits until lumo has it: every macro sent before has arrived.
    std::vector<QByteArray> MacrosUpToMarker(std::size_t skip) {
        MainWindowTestAccess::Viewer(*window_).Post(
            [](ViewerChannel& channel) { channel.Execute("Marker()"); });
        ProcessEventsUntil([&] {
            const std::vector<QByteArray> all = sandbox_.Macros();
            return !all.empty() && all.back() == "Marker()";
        });
        std::vector<QByteArray> macros = MacrosAfter(skip);
        if (!macros.empty()) macros.pop_back();
        return macros;
    }

    QByteArray OpenMacro(const std::string& name) const {
        return "FileOpen(" + QByteArray::fromStdString(source_.Join(name)) + ")";
    }

    test::ViewerSandbox sandbox_;
    test::TempFolder source_;
    test::TempFolder destination_;
    test::TempFolder config_;
    // Long enough for lumo to act on a request before the next looks at its window.
    static constexpr std::chrono::milliseconds kTestPause{50};

    RecordingMessageBoxes boxes_;
    QString viewerProgram_ = test::LumoProgram();
    std::unique_ptr<MainWindow> window_;
    // A channel of the test's own, to look at lumo's window as the user would see it.
    LocalViewerChannel probe_{test::LumoProgram()};
};

}  // namespace kadoro
