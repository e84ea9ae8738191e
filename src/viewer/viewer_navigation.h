// SPDX-License-Identifier: GPL-3.0-or-later
// Showing the source file list's entries in the viewer: opening one, stepping through the list,
// marking the entry on show, and the viewer's zoom and rotation.
#pragma once

#include <QObject>

#include <chrono>

#include "viewer/viewer_state.h"

namespace kadoro {

class SourceFileList;
class TForm1;
class ViewerChannelWorker;

class ViewerNavigation : public QObject {
    Q_OBJECT

public:
    // Connects the viewer actions of the form, the file list's double-click and Enter key, and
    // the main window's zoom box; the entries are those of files.
    ViewerNavigation(TForm1& form, ViewerState& state, ViewerChannelWorker& viewer,
                     SourceFileList& files, std::chrono::milliseconds pause);

    // The list's current entry: its report in the log and, with the link up, the picture in the
    // viewer (placing the viewer's window first, the first time).
    void OpenCurrentEntry();

    void StepNext();
    void StepPrevious();
    void StepFirst();
    void StepLast();

    void ZoomOut();     // 10 less
    void ActualSize();  // 100
    void ZoomIn();      // 10 more
    // A rate chosen in a zoom box, by item index; a typed text that is no item changes nothing.
    void ZoomToItem(int itemIndex);
    // Makes percent the zoom rate and sends it.
    void SetZoom(int percent);

    void RotateLeft();
    void RotateRight();

    // Flips the mark of the entry on show, or of the list's current item while nothing is on
    // show; does nothing when neither names an entry.
    void MarkShownEntry();

    // Scrolls the file list so that the entry is its top row, leaving the selection (the marks)
    // and the list's current item alone.
    void RevealEntry(int index);

private:
    enum class Direction { Forward, Backward };
    // Whether a file whose report says it cannot be read still goes to the viewer.
    enum class Unreadable { Skip, Send };

    // Moves the position one entry on, index files skipped, and shows the entry it lands on;
    // false when there is nowhere to go (the position may then rest on an index file).
    bool MovePosition(Direction direction);
    // The entry one step from position (of kind) in a list of count; -1 when there is none.
    int NextEntry(Direction direction, ViewerState::Position kind, int position, int count) const;
    void Step(Direction direction);
    // Writes the entry's report into the log and sends it to the viewer; false when it was not
    // sent.
    bool ShowEntry(int row, Unreadable unreadable);

    TForm1& form_;
    ViewerState& state_;
    ViewerChannelWorker& viewer_;
    SourceFileList& files_;
    std::chrono::milliseconds pause_;
};

}  // namespace kadoro
