// SPDX-License-Identifier: GPL-3.0-or-later
// Placing the windows' controls at their design positions, named as the design names them.
#pragma once

#include <QAction>
#include <QGroupBox>
#include <QString>
#include <QToolButton>
#include <QWidget>

#include <initializer_list>

namespace kadoro {

template <typename Control>
Control* Place(QWidget* parent, const char* name, int left, int top, int width, int height) {
    auto* control = new Control(parent);
    control->setObjectName(QString::fromLatin1(name));
    control->setGeometry(left, top, width, height);
    return control;
}

template <typename Control>
Control* PlaceWithText(QWidget* parent, const char* name, const char* text, int left, int top,
                       int width, int height) {
    auto* control = Place<Control>(parent, name, left, top, width, height);
    control->setText(QString::fromUtf8(text));
    return control;
}

inline QGroupBox* PlaceGroup(QWidget* parent, const char* name, const char* title, int left,
                             int top, int width, int height) {
    auto* group = Place<QGroupBox>(parent, name, left, top, width, height);
    group->setTitle(QString::fromUtf8(title));
    return group;
}

inline void SetHint(QWidget* control, const char* hint) {
    control->setToolTip(QString::fromUtf8(hint));
}

// A flat 25×25 image button with a hint and the icon ":/icons/<icon>.svg"; it takes no focus.
QToolButton* PlaceFlatButton(QWidget* parent, const char* name, int left, int top, const char* hint,
                             const char* icon);
// A flat 25×25 button that shows action: its icon, hint and enabled state, and triggers it.
QToolButton* PlaceActionButton(QWidget* parent, const char* name, int left, int top,
                               QAction* action);

// One row of a window's table of action buttons: where the button goes and what it shows.
struct ActionButtonPlace {
    QToolButton** field;
    const char* name;
    int left;
    int top;
    QAction* action;
};

// Places every button of the table on parent.
void PlaceActionButtons(QWidget* parent, std::initializer_list<ActionButtonPlace> places);

}  // namespace kadoro
