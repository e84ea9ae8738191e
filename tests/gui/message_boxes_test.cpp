// SPDX-License-Identifier: GPL-3.0-or-later
// The real delete question: its title, text and buttons, and the answer each button gives.
#include "forms/message_boxes.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QMessageBox>
#include <QTimer>

#include <algorithm>

#include "gui/gui_test.h"

namespace kadoro {
namespace {

using Answer = MessageBoxes::DeleteAnswer;

// One row of the parameter table: name gives the instance's suffix and its printed form, button is
// the caption the timer clicks, and answer is what AskDelete must return for that click.
struct AnswerCase {
    const char* name;
    const char* button;
    Answer answer;
};

// Lets gtest print a parameter by its name rather than as raw bytes.
void PrintTo(const AnswerCase& c, std::ostream* out) {
    *out << c.name;
}

class AskDeleteTest : public GuiTest, public testing::WithParamInterface<AnswerCase> {};

TEST_P(AskDeleteTest, TheConfirmationBoxAnswersWithTheButtonClicked) {
    // Filled by the timer's lambda while AskDelete's box is open, and checked only after AskDelete
    // has returned.
    std::vector<std::string> buttons;
    std::string title;
    std::string text;
    // The box is modal: a timer looks for it once it is up, reads it and clicks the button.
    QTimer clicker;
    QObject::connect(&clicker, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // Until the box is up a tick does nothing, so the timer keeps firing every 10 ms until it
        // appears.
        if (box == nullptr) return;
        // Stopping before the box is read keeps a later tick from reading it again and doubling
        // the captions.
        clicker.stop();
        title = box->windowTitle().toStdString();
        text = box->text().toStdString();
        QAbstractButton* wanted = nullptr;
        for (QAbstractButton* button : box->buttons()) {
            buttons.push_back(button->text().toStdString());
            if (button->text() == QString::fromUtf8(GetParam().button)) wanted = button;
        }
        ASSERT_NE(wanted, nullptr);
        wanted->click();
    });
    clicker.start(10);

    QtMessageBoxes boxes;
    EXPECT_EQ(boxes.AskDelete(nullptr, QString::fromUtf8("/cards/P0000001.JPGを削除します")),
              GetParam().answer);
    EXPECT_EQ(title, "確認");
    EXPECT_EQ(text, "/cards/P0000001.JPGを削除します");
    // Sorted, so the check does not rest on the order in which the style lays out the buttons.
    std::sort(buttons.begin(), buttons.end());
    EXPECT_EQ(buttons, (std::vector<std::string>{"いいえ(&N)", "すべて(&A)", "はい(&Y)", "ｷｬﾝｾﾙ"}));
}

// The last argument names each instance after its case, e.g.
// Buttons/AskDeleteTest.TheConfirmationBoxAnswersWithTheButtonClicked/Yes.
INSTANTIATE_TEST_SUITE_P(Buttons, AskDeleteTest,
                         testing::Values(AnswerCase{"Yes", "はい(&Y)", Answer::Yes},
                                         AnswerCase{"No", "いいえ(&N)", Answer::No},
                                         AnswerCase{"Cancel", "ｷｬﾝｾﾙ", Answer::Cancel},
                                         AnswerCase{"All", "すべて(&A)", Answer::All}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kadoro
