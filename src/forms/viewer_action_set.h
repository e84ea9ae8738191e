// SPDX-License-Identifier: GPL-3.0-or-later
// The viewer operations as one set of actions named by what they do. The buttons of the main
// window and of the browse-mode toolbar show them, so that a button's hint, icon and enabled state
// are its action's, and whoever carries an operation out connects to the action, not to a button.
#pragma once

#include <QAction>
#include <QObject>

namespace kadoro {

class ViewerActionSet : public QObject {
    Q_OBJECT

public:
    explicit ViewerActionSet(QObject* parent = nullptr);

    // Stepping through the source file list, each step showing the file landed on.
    QAction* const first;
    QAction* const previous;
    QAction* const next;
    QAction* const last;

    QAction* const zoomOut;
    QAction* const actualSize;
    QAction* const zoomIn;
    QAction* const rotateLeft;
    QAction* const rotateRight;

    // The marked files of the source list.
    QAction* const mark;
    QAction* const copyMarked;
    QAction* const moveMarked;
    QAction* const deleteMarked;

    QAction* const link;
    QAction* const unlink;
    QAction* const browseMode;

    // The actions that work only while the viewer is linked, switched as one group.
    void SetLinkedActionsEnabled(bool enabled);
};

}  // namespace kadoro
