// SPDX-License-Identifier: GPL-3.0-or-later
// The real message boxes as laid out: the delete question's buttons in the order Yes, No,
// Cancel, All whatever order the platform's style gives button roles, and boxes wide enough for
// their titles.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QMessageBox>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "forms/message_boxes.h"
#include "gui/gui_test.h"

namespace kadoro {
namespace {

using Answer = MessageBoxes::DeleteAnswer;

// Runs inspect on the next modal message box once it is up, then lets close end it.
class ModalBoxWatch {
public:
    ModalBoxWatch(std::function<void(QMessageBox&)> inspect,
                  std::function<void(QMessageBox&)> close)
        : inspect_(std::move(inspect)), close_(std::move(close)) {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr || !box->isVisible()) return;
            timer_.stop();
            seen_ = true;
            inspect_(*box);
            close_(*box);
        });
        timer_.start(10);
    }
    bool seen() const { return seen_; }

private:
    std::function<void(QMessageBox&)> inspect_;
    std::function<void(QMessageBox&)> close_;
    QTimer timer_;
    bool seen_ = false;
};

void PressEscape(QMessageBox& box) {
    QTest::keyClick(&box, Qt::Key_Escape);
}

// The platform's order of dialog buttons, as its style tells it.
class ButtonLayoutStyle : public QProxyStyle {
public:
    ButtonLayoutStyle(QStyle* base, QDialogButtonBox::ButtonLayout layout)
        : QProxyStyle(base), layout_(layout) {}
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == SH_DialogButtonLayout) return layout_;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }

private:
    QDialogButtonBox::ButtonLayout layout_;
};

// Puts the application under a style with the given button order for one test.
class ScopedButtonLayout {
public:
    explicit ScopedButtonLayout(QDialogButtonBox::ButtonLayout layout)
        : previous_(QApplication::style()->name()) {
        QApplication::setStyle(new ButtonLayoutStyle(QStyleFactory::create(previous_), layout));
    }
    ~ScopedButtonLayout() { QApplication::setStyle(QStyleFactory::create(previous_)); }
    ScopedButtonLayout(const ScopedButtonLayout&) = delete;
    ScopedButtonLayout& operator=(const ScopedButtonLayout&) = delete;

private:
    QString previous_;
};

struct LayoutCase {
    const char* name;
    QDialogButtonBox::ButtonLayout layout;
};

void PrintTo(const LayoutCase& c, std::ostream* out) {
    *out << c.name;
}

class DeleteQuestionButtonsTest : public GuiTest, public testing::WithParamInterface<LayoutCase> {};

TEST_P(DeleteQuestionButtonsTest, StandInTheOrderYesNoCancelAll) {
    const ScopedButtonLayout layout(GetParam().layout);
    std::vector<std::string> order;
    ModalBoxWatch watch(
        [&order](QMessageBox& box) {
            std::vector<QAbstractButton*> buttons;
            for (QAbstractButton* button : box.buttons()) {
                if (button->isVisible()) buttons.push_back(button);
            }
            std::sort(buttons.begin(), buttons.end(), [](QAbstractButton* a, QAbstractButton* b) {
                return a->mapToGlobal(QPoint(0, 0)).x() < b->mapToGlobal(QPoint(0, 0)).x();
            });
            for (QAbstractButton* button : buttons)
                order.push_back(button->text().toStdString());
        },
        PressEscape);

    QtMessageBoxes boxes;
    EXPECT_EQ(boxes.AskDelete(nullptr, QString::fromUtf8("/cards/P0000001.JPGを削除します")),
              Answer::Cancel)
        << "Escape answers Cancel";
    ASSERT_TRUE(watch.seen());
    EXPECT_EQ(order, (std::vector<std::string>{"はい(&Y)", "いいえ(&N)", "ｷｬﾝｾﾙ", "すべて(&A)"}));
}

INSTANTIATE_TEST_SUITE_P(PlatformStyles, DeleteQuestionButtonsTest,
                         testing::Values(LayoutCase{"Windows", QDialogButtonBox::WinLayout},
                                         LayoutCase{"Mac", QDialogButtonBox::MacLayout},
                                         LayoutCase{"Kde", QDialogButtonBox::KdeLayout},
                                         LayoutCase{"Gnome", QDialogButtonBox::GnomeLayout},
                                         LayoutCase{"Android", QDialogButtonBox::AndroidLayout}),
                         [](const auto& info) { return std::string(info.param.name); });

// Room beside a title in a title bar: the window icon and three buttons of 24 pixels, and as
// much again for the gaps and margins.
constexpr int kTitleBarControls = 2 * 4 * 24;

int BoldTitleWidth(const QString& title) {
    QFont font = QApplication::font();
    font.setBold(true);
    return QFontMetrics(font).horizontalAdvance(title);
}

class MessageBoxWidthTest : public GuiTest {};

TEST_F(MessageBoxWidthTest, AShortMessageLeavesRoomForTheWholeTitle) {
    const QString previousName = QGuiApplication::applicationDisplayName();
    QGuiApplication::setApplicationDisplayName(QStringLiteral("kadoro"));
    int width = 0;
    QString title;
    ModalBoxWatch watch(
        [&](QMessageBox& box) {
            width = box.width();
            title = box.windowTitle();
        },
        PressEscape);
    QtMessageBoxes boxes;
    boxes.Inform(nullptr, QString::fromUtf8("変換終了しました."));
    QGuiApplication::setApplicationDisplayName(previousName);

    ASSERT_TRUE(watch.seen());
    EXPECT_EQ(title, QStringLiteral("kadoro"));
    EXPECT_GE(width, BoldTitleWidth(title) + kTitleBarControls);
}

}  // namespace
}  // namespace kadoro
