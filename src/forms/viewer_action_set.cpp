// SPDX-License-Identifier: GPL-3.0-or-later
// The viewer actions with their hints and icons, and their enabled states at start.
#include "forms/viewer_action_set.h"

#include <QIcon>

#include "forms/icon_resources.h"

namespace kadoro {
namespace {

// Each action gets an object name, a tooltip, an icon taken from the flat-button resources by the
// icon name, and its starting enabled state.
QAction* MakeAction(QObject* parent, const char* name, const char* hint, const char* icon,
                    bool enabled) {
    // Parented to the set, so the set owns the action and it goes when the set does.
    auto* action = new QAction(parent);
    action->setObjectName(QString::fromLatin1(name));
    // The hint alone: the buttons that show an action are images without a caption.
    action->setToolTip(QString::fromUtf8(hint));
    action->setIcon(FlatButtonIcon(icon));
    action->setEnabled(enabled);
    return action;
}

}  // namespace

// The viewing actions and unlink start off. copyMarked, moveMarked, deleteMarked and link start
// on.
ViewerActionSet::ViewerActionSet(QObject* parent)
    : QObject(parent),
      first(MakeAction(this, "first", "先頭に戻る", "first", false)),
      previous(MakeAction(this, "previous", "前の画像", "previous", false)),
      next(MakeAction(this, "next", "次の画像", "next", false)),
      last(MakeAction(this, "last", "最後に行く", "last", false)),
      zoomOut(MakeAction(this, "zoomOut", "縮小表示", "zoom_out", false)),
      actualSize(MakeAction(this, "actualSize", "等倍表示", "zoom_actual", false)),
      zoomIn(MakeAction(this, "zoomIn", "拡大表示", "zoom_in", false)),
      rotateLeft(MakeAction(this, "rotateLeft", "左回転", "rotate_left", false)),
      rotateRight(MakeAction(this, "rotateRight", "右回転", "rotate_right", false)),
      mark(MakeAction(this, "mark", "ファィル・マーク", "mark", false)),
      copyMarked(MakeAction(this, "copyMarked", "コピー", "copy", true)),
      moveMarked(MakeAction(this, "moveMarked", "移動", "move", true)),
      deleteMarked(MakeAction(this, "deleteMarked", "削除", "delete", true)),
      link(MakeAction(this, "link", "LUMOを使用する", "viewer_on", true)),
      unlink(MakeAction(this, "unlink", "LUMO終了", "viewer_off", false)),
      browseMode(MakeAction(this, "browseMode", "画像閲覧モード", "browse", false)) {}

// Switches eleven actions: the four steps, the three zooms, the two rotations, mark and
// browseMode. copyMarked, moveMarked, deleteMarked, link and unlink keep whatever state they have.
void ViewerActionSet::SetLinkedActionsEnabled(bool enabled) {
    for (QAction* action : {first, previous, next, last, zoomOut, actualSize, zoomIn, rotateLeft,
                            rotateRight, mark, browseMode}) {
        action->setEnabled(enabled);
    }
}

}  // namespace kadoro
