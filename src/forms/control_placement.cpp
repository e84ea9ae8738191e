// SPDX-License-Identifier: GPL-3.0-or-later
// The flat image buttons.
#include "forms/control_placement.h"

#include "forms/icon_resources.h"

namespace kadoro {
namespace {

// Every flat button is 25 by 25 with a 16 by 16 icon, and it is raised only under the mouse.
QToolButton* PlaceFlat(QWidget* parent, const char* name, int left, int top) {
    QToolButton* button = Place<QToolButton>(parent, name, left, top, 25, 25);
    button->setAutoRaise(true);
    // Clicking one leaves keyboard focus where it was.
    button->setFocusPolicy(Qt::NoFocus);
    button->setIconSize(QSize(16, 16));
    return button;
}

}  // namespace

QToolButton* PlaceFlatButton(QWidget* parent, const char* name, int left, int top, const char* hint,
                             const char* icon) {
    QToolButton* button = PlaceFlat(parent, name, left, top);
    button->setIcon(FlatButtonIcon(icon));
    SetHint(button, hint);
    return button;
}

QToolButton* PlaceActionButton(QWidget* parent, const char* name, int left, int top,
                               QAction* action) {
    QToolButton* button = PlaceFlat(parent, name, left, top);
    // The button takes its icon, text, tooltip and enabled state from the action, and clicking it
    // triggers the action.
    button->setDefaultAction(action);
    return button;
}

void PlaceActionButtons(QWidget* parent, std::initializer_list<ActionButtonPlace> places) {
    // Each created button is written through the place's field pointer, so the caller's members
    // are filled in the list's order.
    for (const ActionButtonPlace& place : places)
        *place.field = PlaceActionButton(parent, place.name, place.left, place.top, place.action);
}

}  // namespace kadoro
