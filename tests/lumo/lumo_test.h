// SPDX-License-Identifier: GPL-3.0-or-later
// The fixture of the tests that run the real lumo: a sandbox, a folder for pictures, a channel.
#pragma once

#include <gtest/gtest.h>

#include "channel/local_viewer_channel.h"
#include "gui/gui_test.h"
#include "support/fixture_files.h"
#include "support/temp_folder.h"
#include "support/viewer_sandbox.h"

namespace kadoro::test {

class LumoTest : public testing::Test {
protected:
    // Waits until lumo's trace holds at least count records with tag.
    bool WaitForTagged(const QByteArray& tag, std::size_t count) {
        return ProcessEventsUntil([&] { return sandbox_.Tagged(tag).size() >= count; });
    }

    // The viewer's window once a started lumo shows it.
    std::optional<ViewerWindow> WaitForWindow() {
        std::optional<ViewerWindow> window;
        ProcessEventsUntil([&] { return (window = channel_.FindWindow()).has_value(); });
        return window;
    }

    // A file of these bytes in the picture folder; returns its path.
    std::string WriteFile(const std::string& name, const Bytes& bytes) {
        const std::string path = files_.Join(name);
        WriteFileBytes(path, bytes);
        return path;
    }

    ViewerSandbox sandbox_;
    TempFolder files_;
    LocalViewerChannel channel_{LumoProgram()};
};

inline QByteArray FileOpenMacro(const std::string& path) {
    return "FileOpen(" + QByteArray::fromStdString(path) + ")";
}

}  // namespace kadoro::test
