// SPDX-License-Identifier: GPL-3.0-or-later
// Message boxes with QMessageBox.
#include "forms/message_boxes.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLayout>
#include <QMessageBox>
#include <QPushButton>

#include "forms/message_box_width.h"

namespace kadoro {

void QtMessageBoxes::Inform(QWidget* parent, const QString& text) {
    // Titled with the application's display name, so KeepTitleReadable, which measures the title
    // set here, holds the box to a title bar wide enough for it.
    QMessageBox box(QMessageBox::NoIcon, QApplication::applicationDisplayName(), text,
                    QMessageBox::Ok, parent);
    KeepTitleReadable(box);
    box.exec();
}

MessageBoxes::DeleteAnswer QtMessageBoxes::AskDelete(QWidget* parent, const QString& text) {
    // NoButton starts the box without standard buttons, so only the four added below appear.
    QMessageBox box(QMessageBox::Question, QString::fromUtf8("確認"), text, QMessageBox::NoButton,
                    parent);
    // One role for all four keeps them in the order added, whatever order the platform's
    // style gives the roles.
    auto* yes = box.addButton(QString::fromUtf8("はい(&Y)"), QMessageBox::ActionRole);
    auto* no = box.addButton(QString::fromUtf8("いいえ(&N)"), QMessageBox::ActionRole);
    auto* cancel = box.addButton(QString::fromUtf8("ｷｬﾝｾﾙ"), QMessageBox::ActionRole);
    auto* all = box.addButton(QString::fromUtf8("すべて(&A)"), QMessageBox::ActionRole);
    // Enter picks はい and Escape picks ｷｬﾝｾﾙ.
    box.setDefaultButton(yes);
    box.setEscapeButton(cancel);
    KeepTitleReadable(box);
    box.exec();
    // Anything other than はい, いいえ or すべて falls through to Cancel.
    if (box.clickedButton() == yes) return DeleteAnswer::Yes;
    if (box.clickedButton() == no) return DeleteAnswer::No;
    if (box.clickedButton() == all) return DeleteAnswer::All;
    return DeleteAnswer::Cancel;
}

}  // namespace kadoro
