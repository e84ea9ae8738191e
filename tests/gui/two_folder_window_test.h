// SPDX-License-Identifier: GPL-3.0-or-later
// The fixture of the tests that drive the real main window on real files: a card folder as the
// source and a photo folder as the destination, message boxes recorded, and no viewer.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QListWidget>

#include <memory>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "channel/local_viewer_channel.h"
#include "gui/gui_test.h"
#include "gui/message_box_doubles.h"
#include "support/temp_folder.h"

namespace kadoro {

class TwoFolderWindowTest : public GuiTest {
protected:
    using Lines = std::vector<std::string>;

    void TearDown() override {
        window_.reset();
        GuiTest::TearDown();
    }

    // Opens the window with the card folder as its source and the photo folder as its
    // destination. The viewer is never started here.
    void OpenWindow() {
        window_ =
            std::make_unique<MainWindow>(boxes_, settings_, std::make_unique<LocalViewerChannel>());
        ASSERT_TRUE(window_->folders().SetSourceFolder(cards_));
        ASSERT_TRUE(window_->folders().SetDestinationFolder(photos_));
    }

    TForm1& Form() { return window_->form(); }
    std::string Source(const std::string& name) const { return cards_ + "/" + name; }
    std::string Target(const std::string& name) const { return photos_ + "/" + name; }

    static Lines Texts(const QListWidget& list, int from = 0) {
        Lines texts;
        for (int row = from; row < list.count(); ++row)
            texts.push_back(list.item(row)->text().toStdString());
        return texts;
    }
    Lines LogLines() { return Texts(*Form().logList()); }

    // Clicks and lets the window run until the operation's closing box.
    void ClickAndWaitForTheClosingBox(QAbstractButton* button) {
        const std::size_t boxesBefore = boxes_.texts.size();
        button->click();
        ASSERT_TRUE(ProcessEventsUntil([&] {
            return boxes_.texts.size() > boxesBefore &&
                   boxes_.texts.back().ends_with("終了しました.");
        }));
    }

    test::TempFolder folder_;
    std::string cards_ = folder_.MakeFolder("cards");
    std::string photos_ = folder_.MakeFolder("photos");
    std::string settings_ = folder_.Join("config/KADORO.INI");
    RecordingMessageBoxes boxes_;
    std::unique_ptr<MainWindow> window_;
};

}  // namespace kadoro
