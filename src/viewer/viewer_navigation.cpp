// SPDX-License-Identifier: GPL-3.0-or-later
// The position machine over the source file list, and zoom and rotation macros.
#include "viewer/viewer_navigation.h"

#include <QComboBox>
#include <QListWidget>

#include <string>

#include "channel/viewer_channel_worker.h"
#include "channel/viewer_macros.h"
#include "folders/source_file_list.h"
#include "forms/form1.h"
#include "forms/list_box_log_sink.h"
#include "forms/zoom_table.h"
#include "viewer/entry_report.h"
#include "viewer/viewer_state.h"
#include "viewer/viewer_window_moves.h"

namespace kadoro {
namespace {

// The macro is moved into a task posted to the channel's worker; no answer is awaited.
void Send(ViewerChannelWorker& viewer, std::string macro) {
    viewer.Post([macro = std::move(macro)](ViewerChannel& channel) { channel.Execute(macro); });
}

}  // namespace

ViewerNavigation::ViewerNavigation(TForm1& form, ViewerState& state, ViewerChannelWorker& viewer,
                                   SourceFileList& files, std::chrono::milliseconds pause)
    : form_(form), state_(state), viewer_(viewer), files_(files), pause_(pause) {
    const ViewerActionSet& actions = form.actions();
    connect(actions.next, &QAction::triggered, this, &ViewerNavigation::StepNext);
    connect(actions.previous, &QAction::triggered, this, &ViewerNavigation::StepPrevious);
    connect(actions.first, &QAction::triggered, this, &ViewerNavigation::StepFirst);
    connect(actions.last, &QAction::triggered, this, &ViewerNavigation::StepLast);
    connect(actions.zoomOut, &QAction::triggered, this, &ViewerNavigation::ZoomOut);
    connect(actions.actualSize, &QAction::triggered, this, &ViewerNavigation::ActualSize);
    connect(actions.zoomIn, &QAction::triggered, this, &ViewerNavigation::ZoomIn);
    connect(actions.rotateLeft, &QAction::triggered, this, &ViewerNavigation::RotateLeft);
    connect(actions.rotateRight, &QAction::triggered, this, &ViewerNavigation::RotateRight);
    connect(actions.mark, &QAction::triggered, this, &ViewerNavigation::MarkShownEntry);
    // Only a choice of the user's; the link's reset of the box sends nothing.
    connect(form.zoomBox(), &QComboBox::activated, this, &ViewerNavigation::ZoomToItem);
    connect(&files, &SourceFileList::openRequested, this, &ViewerNavigation::OpenCurrentEntry);
}

// The report is always written first. With Skip, CannotOpen and every result ordered after it
// count as unreadable, so the check relies on the order of FileInfoResult. false means nothing was
// sent.
bool ViewerNavigation::ShowEntry(int row, Unreadable unreadable) {
    const std::string path = files_.PathAt(row);
    const FileInfoResult report = ReportFile(*form_.logList(), path);
    if (unreadable == Unreadable::Skip && report >= FileInfoResult::CannotOpen) return false;
    Send(viewer_, FileOpenMacro(path));
    return true;
}

void ViewerNavigation::OpenCurrentEntry() {
    const int row = files_.currentRow();
    // Nothing happens without a current row or without at least one marked entry in the list.
    if (row < 0 || !files_.AnyMarked()) return;

    if (!state_.linked()) {
        ReportFile(*form_.logList(), files_.PathAt(row));
    } else {
        // The viewer's window is placed once after each link attempt, since Link clears placed.
        if (!state_.placed()) {
            state_.SetPlaced(true);
            PlaceAndRaiseViewer(viewer_, *this, pause_);
        }
        // The position moves to the row only when the file was sent.
        if (ShowEntry(row, Unreadable::Skip)) state_.Show(row);
    }
    ScrollLogToEnd(*form_.logList());
}

void ViewerNavigation::StepNext() {
    Step(Direction::Forward);
}

void ViewerNavigation::StepPrevious() {
    Step(Direction::Backward);
}

void ViewerNavigation::StepFirst() {
    // Restart makes NextEntry return 0, so the step lands on row 0, or on the first row after it
    // that is not stepped over.
    state_.Restart();
    Step(Direction::Forward);
}

void ViewerNavigation::StepLast() {
    // The next step from the last but one entry lands on the last.
    const int count = files_.count();
    if (count > 1) {
        state_.MoveTo(count - 2);
    } else {
        state_.Restart();
    }
    Step(Direction::Forward);
}

// -1 means no next entry. With count 3, position 2 forward gives -1 and position 0 backward gives
// -1. A position at or past count, left by a shorter list, gives -1 both ways. Unset passes the
// current row through, which may itself be -1.
int ViewerNavigation::NextEntry(Direction direction, ViewerState::Position kind, int position,
                                int count) const {
    switch (kind) {
        case ViewerState::Position::Restart:
            return 0;
        case ViewerState::Position::Unset:
            // An unset position needs a current item to start from.
            return files_.currentRow();
        case ViewerState::Position::OnEntry:
            break;
    }
    if (direction == Direction::Forward && position < count - 1) return position + 1;
    if (direction == Direction::Backward && position > 0 && position < count) return position - 1;
    return -1;
}

bool ViewerNavigation::MovePosition(Direction direction) {
    const int count = files_.count();
    if (count == 0) return false;
    // Index files are stepped over; a loop, so that a long run of them cannot exhaust the stack.
    // At an end of the list the position rests on the index file with nothing shown.
    ViewerState::Position kind = state_.position();
    int position = state_.positionIndex();
    while (true) {
        const int next = NextEntry(direction, kind, position, count);
        if (next < 0 || next >= count) {
            // The last row reached is kept without being shown, and it may be a stepped-over row.
            // If the start was Restart or Unset and no row was reached, the state is left as it
            // was.
            if (kind == ViewerState::Position::OnEntry) state_.MoveTo(position);
            return false;
        }
        kind = ViewerState::Position::OnEntry;
        position = next;
        // With rows 1 and 2 stepped over, a forward step from 0 passes 1 and 2 and shows 3.
        if (!files_.StepsOverAt(position)) {
            state_.Show(position);
            return true;
        }
    }
}

void ViewerNavigation::Step(Direction direction) {
    if (!MovePosition(direction)) return;
    const int index = state_.positionIndex();
    RevealEntry(index);
    // A file that cannot be read still gets its error lines and still goes to the viewer.
    ShowEntry(index, Unreadable::Send);
}

void ViewerNavigation::RevealEntry(int index) {
    files_.RevealAtTop(index);
}

void ViewerNavigation::ZoomToItem(int itemIndex) {
    // A table value of 0 sends nothing and leaves the zoom as it is.
    const int percent = ZoomTableValue(itemIndex);
    if (percent != 0) SetZoom(percent);
}

void ViewerNavigation::ZoomOut() {
    // A step of 10 points from the state's zoom, so 100 becomes 90. No lower bound is applied
    // here.
    SetZoom(state_.zoomPercent() - 10);
}

void ViewerNavigation::ActualSize() {
    SetZoom(100);
}

void ViewerNavigation::ZoomIn() {
    SetZoom(state_.zoomPercent() + 10);
}

void ViewerNavigation::SetZoom(int percent) {
    // The macro is posted first, then the state records the new zoom.
    Send(viewer_, ZoomRateMacro(percent));
    state_.SetZoomPercent(percent);
}

void ViewerNavigation::RotateLeft() {
    Send(viewer_, RotateLeftMacro());
}

void ViewerNavigation::RotateRight() {
    Send(viewer_, RotateRightMacro());
}

void ViewerNavigation::MarkShownEntry() {
    // OnEntry marks the shown row and Unset the list's current row. Restart gives -1, so nothing
    // is marked.
    const int row = state_.position() == ViewerState::Position::OnEntry ? state_.positionIndex()
                    : state_.position() == ViewerState::Position::Unset ? files_.currentRow()
                                                                        : -1;
    // The position may point past a list that has since shrunk, so the row is checked against the
    // count.
    if (row < 0 || row >= files_.count()) return;
    files_.ToggleMark(row);
}

}  // namespace kadoro
