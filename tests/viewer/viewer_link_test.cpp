// SPDX-License-Identifier: GPL-3.0-or-later
// The viewer link against the real lumo: linking and quitting, the failure message, a lumo that
// goes on its own, opening the list's files, the window watch and the exit paths.
#include "viewer/viewer_link.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTest>

#include <algorithm>
#include <filesystem>

#include <signal.h>

#include "forms/form2.h"
#include "gui/viewer_window_test.h"
#include "support/j6i_fixture.h"

namespace kadoro {
namespace {

using Macros = std::vector<QByteArray>;

const QByteArray kPlaceWindow = "SetWindowPos(0,0,0,500,300,0)";

std::vector<std::string> ListedNames(const QListWidget& list) {
    std::vector<std::string> names;
    for (int row = 0; row < list.count(); ++row)
        names.push_back(list.item(row)->text().toStdString());
    return names;
}

bool ViewerControlsEnabled(TForm1& form, bool enabled) {
    for (QWidget* control :
         {static_cast<QWidget*>(form.viewerFilesBox()), static_cast<QWidget*>(form.zoomOutButton()),
          static_cast<QWidget*>(form.actualSizeButton()),
          static_cast<QWidget*>(form.zoomInButton()), static_cast<QWidget*>(form.zoomLabel()),
          static_cast<QWidget*>(form.positionLabel()), static_cast<QWidget*>(form.zoomBox()),
          static_cast<QWidget*>(form.rotateLeftButton()),
          static_cast<QWidget*>(form.rotateRightButton()),
          static_cast<QWidget*>(form.previousButton()), static_cast<QWidget*>(form.firstButton()),
          static_cast<QWidget*>(form.nextButton()), static_cast<QWidget*>(form.lastButton()),
          static_cast<QWidget*>(form.markButton()),
          static_cast<QWidget*>(form.browseModeButton())}) {
        if (control->isEnabled() != enabled) return false;
    }
    return true;
}

class ViewerLinkTest : public ViewerWindowTest {
protected:
    // One tick of the window watch, and whatever it asks of lumo done.
    void WatchOnce() {
        window_->viewerLink().WatchViewerWindow();
        ASSERT_TRUE(WaitForViewerRequests());  // the watch's question answered
        ASSERT_TRUE(WaitForViewerRequests());  // and the move it may have asked for done
    }
};

TEST_F(ViewerLinkTest, LinkingStartsLumoPlacesBothWindowsAndQuittingEndsIt) {
    OpenWindowOn({"A.JPG", "B.J6I", "C.REL", "D.BMP"});
    form().show();
    form().zoomBox()->setCurrentIndex(3);
    Link();

    EXPECT_EQ(MacrosUpToMarker(0), Macros{kPlaceWindow});
    ASSERT_EQ(sandbox_.Pids().size(), 1u);
    EXPECT_FALSE(form().linkButton()->isEnabled());
    EXPECT_TRUE(form().unlinkButton()->isEnabled());
    EXPECT_TRUE(ViewerControlsEnabled(form(), true));
    EXPECT_EQ(form().positionLabel()->text().toStdString(), "0/3");
    EXPECT_EQ(form().zoomBox()->currentText().toStdString(), "100%");
    EXPECT_EQ(state().zoomPercent(), 100);
    EXPECT_TRUE(form().viewerWatchTimer()->isActive());
    // The lower right corner of the desktop, 20 pixels above its bottom, 480 pixels high, but
    // never higher than the design: under a thin frame (or none) the window keeps its size.
    const WindowRect desktop = probe_.DesktopRect();
    const QRect outer = form().frameGeometry();
    const int frame = outer.height() - form().height();
    EXPECT_EQ(outer.height(), std::min(480, TForm1::kClientHeight + frame));
    EXPECT_EQ(form().minimumHeight(), form().maximumHeight());
    EXPECT_EQ(outer.left() + outer.width(), desktop.right);
    EXPECT_EQ(outer.top() + outer.height(), desktop.bottom - 20);

    // The viewer's own file mask, then quitting brings the default one back.
    form().viewerFilesBox()->setChecked(true);
    EXPECT_EQ(ListedNames(*form().sourceFileList()),
              (std::vector<std::string>{"A.JPG", "B.J6I", "D.BMP"}));
    const qint64 lumo = sandbox_.Pids().front();
    form().unlinkButton()->click();
    EXPECT_TRUE(ProcessEventsUntil([&] { return !test::LumoRunning(lumo); }));
    EXPECT_FALSE(state().linked());
    EXPECT_FALSE(form().viewerFilesBox()->isChecked());
    EXPECT_EQ(ListedNames(*form().sourceFileList()),
              (std::vector<std::string>{"A.JPG", "B.J6I", "C.REL"}));
    EXPECT_TRUE(ViewerControlsEnabled(form(), false));
    EXPECT_TRUE(form().linkButton()->isEnabled());
    EXPECT_FALSE(form().unlinkButton()->isEnabled());
    EXPECT_TRUE(form().viewerWatchTimer()->isActive());
    EXPECT_TRUE(boxes_.texts.empty());
}

TEST_F(ViewerLinkTest, AViewerThatCannotBeStartedGivesTheMessageAndLeavesTheWindowUnlinked) {
    viewerProgram_ = QString::fromStdString(source_.Join("no-lumo"));
    OpenWindowOn({"A.JPG", "B.JPG"});
    form().show();
    const int height = form().frameGeometry().height();
    ASSERT_TRUE(ClickLinkAndWaitForTheAttempt());

    EXPECT_EQ(boxes_.texts, std::vector<std::string>{"LUMOとの通信に失敗しました！"});
    EXPECT_TRUE(form().linkButton()->isEnabled());
    EXPECT_TRUE(form().unlinkButton()->isEnabled());
    EXPECT_TRUE(ViewerControlsEnabled(form(), false));
    // The rest of the connect runs all the same.
    EXPECT_EQ(form().positionLabel()->text().toStdString(), "0/2");
    EXPECT_TRUE(form().viewerWatchTimer()->isActive());
    const QRect outer = form().frameGeometry();
    EXPECT_EQ(outer.height(), height);
    EXPECT_EQ(outer.top() + outer.height(), probe_.DesktopRect().bottom - 20);
}

struct ViewerGoneCase {
    const char* name;
    bool browsing;  // in browse mode, with the slide show running
};

void PrintTo(const ViewerGoneCase& c, std::ostream* out) {
    *out << c.name;
}

class ViewerGoneTest : public ViewerLinkTest, public testing::WithParamInterface<ViewerGoneCase> {};

TEST_P(ViewerGoneTest, AKilledLumoIsNoticedWithinASecondAndTheWindowUnlinksWithTheMessage) {
    OpenWindowOn({"A.JPG", "B.JPG", "C.JPG", "D.JPG"});
    form().show();
    Link();
    form().sourceFileList()->setCurrentRow(0);
    form().nextButton()->click();
    TForm2& toolbar = window_->browseMode().toolbar();
    if (GetParam().browsing) {
        form().browseModeButton()->click();
        window_->browseMode().slideShow().SetMillisecondsPerSecond(50);
        toolbar.slideShowBox()->click();
        ASSERT_TRUE(window_->browseMode().slideShow().timer().isActive());
    }
    const qint64 lumo = sandbox_.Pids().front();

    QElapsedTimer sinceKill;
    ASSERT_EQ(::kill(static_cast<pid_t>(lumo), SIGKILL), 0);
    sinceKill.start();
    ASSERT_TRUE(ProcessEventsUntil([&] { return !state().linked(); }));
    // The link is checked four times a second; the sanitizers' builds run several times slower.
#if defined(__SANITIZE_ADDRESS__)
    EXPECT_LT(sinceKill.elapsed(), 3000);
#else
    EXPECT_LT(sinceKill.elapsed(), 1000);
#endif

    EXPECT_EQ(boxes_.texts, std::vector<std::string>{"LUMOとの通信に失敗しました！"});
    EXPECT_TRUE(form().linkButton()->isEnabled());
    EXPECT_FALSE(form().unlinkButton()->isEnabled());
    EXPECT_TRUE(ViewerControlsEnabled(form(), false));
    EXPECT_TRUE(form().isVisible());
    EXPECT_FALSE(toolbar.isVisible());
    EXPECT_FALSE(state().browsing());
    EXPECT_FALSE(window_->browseMode().slideShow().timer().isActive());

    // Nothing steps on any more: no report, no label moving with no picture anywhere.
    const QString label = form().positionLabel()->text();
    form().logList()->clear();
    form().nextButton()->click();
    QTest::qWait(400);
    EXPECT_EQ(form().positionLabel()->text(), label);
    EXPECT_EQ(form().logList()->count(), 0);
    EXPECT_EQ(boxes_.texts.size(), 1u);

    // The link button starts a new lumo and links again.
    Link();
    EXPECT_EQ(sandbox_.Pids().size(), 2u);
    EXPECT_TRUE(ViewerControlsEnabled(form(), true));
    EXPECT_EQ(boxes_.texts.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Kill, ViewerGoneTest,
                         testing::Values(ViewerGoneCase{"Linked", false},
                                         ViewerGoneCase{"InBrowseModeWithTheSlideShow", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ViewerLinkTest, OpeningFromTheListReportsTheFileAndShowsItInLumo) {
    OpenWindowOn({"A.JPG", "B.JPG", "C.REL"});
    test::WriteFileBytes(source_.Join("D.J6I"), {});  // too short for its header: the report fails
    window_->folders().RereadFileList();
    form().show();
    Link();
    QListWidget& list = *form().sourceFileList();

    // The first open after the link places lumo's window again before the file.
    list.setCurrentRow(1);
    const QPoint entry = list.visualItemRect(list.item(1)).center();
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, entry);
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, entry);
    EXPECT_EQ(state().positionIndex(), 1);
    EXPECT_FALSE(form().logList()->count() == 0);

    // Enter opens too, without the placement; an index file goes to lumo as it is.
    list.setCurrentRow(2);
    QTest::keyClick(&list, Qt::Key_Return);
    EXPECT_EQ(state().positionIndex(), 2);

    // A file whose report fails is not sent and leaves the position alone.
    list.setCurrentRow(3);
    state().MoveTo(2);
    QTest::keyClick(&list, Qt::Key_Return);
    EXPECT_EQ(state().positionIndex(), 2);

    // With the current entry deselected, nothing happens at all, not even a report.
    list.item(3)->setSelected(false);
    form().logList()->clear();
    QTest::keyClick(&list, Qt::Key_Return);
    EXPECT_EQ(form().logList()->count(), 0);

    EXPECT_EQ(MacrosUpToMarker(1), (Macros{kPlaceWindow, OpenMacro("B.JPG"), OpenMacro("C.REL")}));
}

TEST_F(ViewerLinkTest, OpeningWhileUnlinkedWritesTheReportOnly) {
    OpenWindowOn({"A.JPG", "B.JPG"});
    form().show();
    form().sourceFileList()->setCurrentRow(1);
    QTest::keyClick(form().sourceFileList(), Qt::Key_Return);

    EXPECT_GT(form().logList()->count(), 0);
    EXPECT_EQ(state().position(), ViewerState::Position::Unset);
    EXPECT_FALSE(state().linked());
    EXPECT_TRUE(sandbox_.Pids().empty());
}

TEST_F(ViewerLinkTest, TheWindowWatchKeepsLumoClearOfTheMainWindowExceptInBrowseMode) {
    OpenWindowOn({"A.JPG"});
    form().show();
    Link();
    const std::optional<ViewerWindow> lumo = probe_.FindWindow();
    ASSERT_TRUE(lumo);
    const QRect outer = form().frameGeometry();
    const int mainBottom = outer.top() + outer.height();
    const auto rectOfLumo = [&] { return probe_.GetWindowRect(*lumo).value_or(WindowRect{}); };

    // Ending 30 pixels above the main window's bottom edge is still clear.
    probe_.MoveWindow(*lumo, 10, 20, 300, mainBottom - 50);
    ASSERT_TRUE(ProcessEventsUntil([&] { return rectOfLumo().bottom == mainBottom - 30; }));
    WatchOnce();
    EXPECT_EQ(rectOfLumo().top, 20);

    // One pixel further down and the next tick moves it to the top left corner, cut short.
    probe_.MoveWindow(*lumo, 10, 20, 300, mainBottom - 49);
    ASSERT_TRUE(ProcessEventsUntil([&] { return rectOfLumo().bottom == mainBottom - 29; }));
    state().SetBrowsing(true);
    WatchOnce();
    EXPECT_EQ(rectOfLumo().top, 20);
    state().SetBrowsing(false);
    WatchOnce();
    ASSERT_TRUE(ProcessEventsUntil([&] { return rectOfLumo().top == 0; }));
    const WindowRect moved = rectOfLumo();
    EXPECT_EQ(moved.left, 0);
    EXPECT_EQ(moved.right, 310);
    EXPECT_EQ(moved.bottom, mainBottom - 50);
}

TEST_F(ViewerLinkTest, WithTheViewerStoppedEveryControlStillAnswers) {
    OpenWindowOn({"A.JPG", "B.JPG", "C.JPG"});
    form().show();
    Link();
    const qint64 lumo = sandbox_.Pids().front();
    form().sourceFileList()->setCurrentRow(0);
    ASSERT_EQ(::kill(static_cast<pid_t>(lumo), SIGSTOP), 0);

    // A question lumo cannot answer while it is stopped: until it is answered, every request
    // after it waits too, and none of the clicks below may wait for them.
    bool answered = false;
    MainWindowTestAccess::Viewer(*window_).Ask<bool>(
        &form(), [](ViewerChannel& channel) { return channel.FindWindow().has_value(); },
        [&answered](bool) { answered = true; });

    form().nextButton()->click();
    EXPECT_EQ(form().positionLabel()->text().toStdString(), "1/3");
    form().zoomInButton()->click();
    EXPECT_EQ(form().zoomBox()->currentText().toStdString(), "110%");
    window_->viewerLink().WatchViewerWindow();
    form().browseModeButton()->click();
    EXPECT_TRUE(window_->browseMode().toolbar().isVisible());
    window_->browseMode().toolbar().closeButton()->click();
    EXPECT_TRUE(form().isVisible());
    form().unlinkButton()->click();
    EXPECT_TRUE(form().linkButton()->isEnabled());
    EXPECT_FALSE(state().linked());
    EXPECT_FALSE(answered) << "a click waited for the stopped viewer";

    ASSERT_EQ(::kill(static_cast<pid_t>(lumo), SIGCONT), 0);
    EXPECT_TRUE(ProcessEventsUntil([&answered] { return answered; }));
    EXPECT_TRUE(ProcessEventsUntil([&] { return !test::LumoRunning(lumo); }));
}

struct ExitCase {
    const char* name;
    bool exitButton;
    bool settingsWritten;
    bool startButtonEnabledAfter;
};

class ViewerExitTest : public ViewerWindowTest, public testing::WithParamInterface<ExitCase> {};

TEST_P(ViewerExitTest, LeavingWithTheLinkUpClosesLumo) {
    OpenWindowOn({"A.JPG"});
    form().show();
    Link();
    const qint64 lumo = sandbox_.Pids().front();

    if (GetParam().exitButton) {
        form().viewerExitButton()->click();
    } else {
        form().close();
    }
    EXPECT_FALSE(form().isVisible());
    EXPECT_FALSE(state().linked());
    EXPECT_TRUE(ProcessEventsUntil([&] { return !test::LumoRunning(lumo); }));
    EXPECT_EQ(std::filesystem::exists(config_.Join("KADORO.INI")), GetParam().settingsWritten);
    EXPECT_EQ(form().linkButton()->isEnabled(), GetParam().startButtonEnabledAfter);
}

INSTANTIATE_TEST_SUITE_P(Exits, ViewerExitTest,
                         testing::Values(ExitCase{"ExitButton", true, true, true},
                                         ExitCase{"CloseBox", false, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kadoro
