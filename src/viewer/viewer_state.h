// SPDX-License-Identifier: GPL-3.0-or-later
// What the window knows of the viewer: where the steps through the file list stand, the entry on
// show, the zoom rate, whether the viewer is linked and its window placed, and whether browse mode
// is on. One object, whose changes every view of them follows through its signals.
#pragma once

#include <QObject>

namespace kadoro {

class ViewerState : public QObject {
    Q_OBJECT

public:
    // Where the next step starts from.
    enum class Position {
        Unset,    // the next step lands on the file list's current item
        Restart,  // the next step lands on the first entry
        OnEntry,  // the next step goes on from positionIndex()
    };

    explicit ViewerState(QObject* parent = nullptr);

    Position position() const { return position_; }
    // The entry the position is on; -1 unless position() is OnEntry. It may be an index file
    // that a step passed over and rests on, with nothing shown for it.
    int positionIndex() const { return position_ == Position::OnEntry ? positionIndex_ : -1; }
    // The entry last shown in the viewer; -1 for none since the list or the link began.
    int shownIndex() const { return shownIndex_; }
    // The number of entries of the file list.
    int entryCount() const { return entryCount_; }
    int zoomPercent() const { return zoomPercent_; }
    bool linked() const { return linked_; }
    bool placed() const { return placed_; }
    bool browsing() const { return browsing_; }

    // The position alone moves; the entry on show stays.
    void Unset();
    void Restart();
    void MoveTo(int index);

    // The entry goes to the viewer: the position is on it, and it is on show.
    void Show(int index);
    // Nothing is on show any more; the position is unset.
    void ClearShown();
    // The file list was filled anew with count entries: nothing on show, and the next step
    // starts from its first entry.
    void ResetEntries(int count);

    void SetZoomPercent(int percent);
    void SetLinked(bool linked);
    void SetPlaced(bool placed);
    void SetBrowsing(bool browsing);

signals:
    // The entry on show or the entry count changed.
    void shownChanged();
    void zoomChanged(int percent);
    void linkedChanged(bool linked);

private:
    Position position_ = Position::Unset;
    int positionIndex_ = -1;
    int shownIndex_ = -1;
    int entryCount_ = 0;
    int zoomPercent_ = 100;
    bool linked_ = false;
    bool placed_ = false;
    bool browsing_ = false;
};

}  // namespace kadoro
