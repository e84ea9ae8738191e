// The position machine over the source file list, and zoom and rotation macros.
#include "viewer/viewer_navigation.h"

#include <QComboBox>
#include <QLabel>

#include <string>

#include "forms/form1.h"
#include "folders/file_list_items.h"
#include "platform/path_text.h"
#include "viewer/entry_report.h"
#include "forms/position_text.h"
#include "channel/viewer_channel.h"
#include "channel/viewer_macros.h"
#include "forms/zoom_table.h"

namespace kadoro {
namespace {

constexpr int kUnset = TForm1::kShownIndexUnset;
constexpr int kRestart = TForm1::kShownIndexRestart;

}  // namespace

ViewerNavigation::ViewerNavigation(TForm1& form, ViewerChannel& channel, PanelFolders folders)
    : QObject(&form), form_(form), channel_(channel), folders_(std::move(folders)) {
    connect(form.SpeedButton9, &QToolButton::clicked, this, &ViewerNavigation::SpeedButton9Click);
    connect(form.SpeedButton7, &QToolButton::clicked, this, &ViewerNavigation::SpeedButton7Click);
    connect(form.SpeedButton8, &QToolButton::clicked, this, &ViewerNavigation::SpeedButton8Click);
    connect(form.SpeedButton10, &QToolButton::clicked, this,
            &ViewerNavigation::SpeedButton10Click);
    connect(form.SpeedButton2, &QToolButton::clicked, this, &ViewerNavigation::SpeedButton2Click);
    connect(form.SpeedButton3, &QToolButton::clicked, this, &ViewerNavigation::SpeedButton3Click);
    connect(form.SpeedButton4, &QToolButton::clicked, this, &ViewerNavigation::SpeedButton4Click);
    connect(form.SpeedButton5, &QToolButton::clicked, this, &ViewerNavigation::SpeedButton5Click);
    connect(form.SpeedButton6, &QToolButton::clicked, this, &ViewerNavigation::SpeedButton6Click);
    // Only a choice of the user's; the link's reset of the combo sends nothing.
    connect(form.ComboBox2, &QComboBox::activated, this, &ViewerNavigation::ComboBox2Change);
}

void ViewerNavigation::MirrorInto(QLabel* positionLabel, QComboBox* zoomCombo) {
    mirrorLabel_ = positionLabel;
    mirrorZoom_ = zoomCombo;
}

void ViewerNavigation::SpeedButton9Click() {
    Step(Direction::Forward);
}

void ViewerNavigation::SpeedButton7Click() {
    Step(Direction::Backward);
}

void ViewerNavigation::SpeedButton8Click() {
    form_.ShownIndex = kRestart;
    Step(Direction::Forward);
}

void ViewerNavigation::SpeedButton10Click() {
    const int count = form_.FileListBox1->count();
    form_.ShownIndex = count > 1 ? count - 2 : kRestart;
    Step(Direction::Forward);
}

bool ViewerNavigation::MoveOnce(Direction direction, int count) {
    int& position = form_.ShownIndex;
    if (position == kRestart) {
        position = 0;
    } else if (position == kUnset) {
        // An unset position needs a current item to start from.
        const int current = form_.FileListBox1->currentRow();
        if (current < 0) return false;
        position = current;
    } else if (direction == Direction::Forward && position < count - 1) {
        ++position;
    } else if (direction == Direction::Backward && position > 0) {
        --position;
    } else {
        return false;
    }
    return true;
}

bool ViewerNavigation::MovePosition(Direction direction) {
    const int count = form_.FileListBox1->count();
    if (count == 0) return false;
    // Index files are stepped over; a loop, so that a long run of them cannot exhaust the stack.
    // At an end of the list the position rests on the index file with nothing shown.
    do {
        if (!MoveOnce(direction, count)) return false;
        form_.LastExt =
            UpperCasedExtension(FileNameOfItem(*form_.FileListBox1->item(form_.ShownIndex)));
    } while (form_.LastExt == ".REL");
    return true;
}

void ViewerNavigation::Step(Direction direction) {
    if (!MovePosition(direction)) return;
    const int index = form_.ShownIndex;
    RevealEntry(index);
    const std::string path = EntryPath(folders_.source(), *form_.FileListBox1, index);
    // A file that cannot be read still gets its error lines and still goes to the viewer.
    ReportFile(*form_.ListBox1, path);
    channel_.Execute(FileOpenMacro(path));

    const QString position = PositionText(index, form_.FileListBox1->count());
    form_.Label2->setText(position);
    if (form_.BrowseMode && mirrorLabel_) mirrorLabel_->setText(position);
}

void ViewerNavigation::RevealEntry(int index) {
    if (QListWidgetItem* item = form_.FileListBox1->item(index))
        form_.FileListBox1->scrollToItem(item, QAbstractItemView::PositionAtTop);
}

void ViewerNavigation::ComboBox2Change(int itemIndex) {
    // A typed text that names no item leaves the rate as it was.
    const int percent = ZoomTableValue(itemIndex);
    if (percent != 0) SetZoom(percent);
}

void ViewerNavigation::SpeedButton2Click() {
    SetZoom(form_.ZoomPercent - 10);
}

void ViewerNavigation::SpeedButton3Click() {
    SetZoom(100);
}

void ViewerNavigation::SpeedButton4Click() {
    SetZoom(form_.ZoomPercent + 10);
}

void ViewerNavigation::SetZoom(int percent) {
    form_.ZoomPercent = percent;
    channel_.Execute(ZoomRateMacro(percent));
    const QString text = PercentText(percent);
    form_.ComboBox2->setEditText(text);
    if (form_.BrowseMode && mirrorZoom_) mirrorZoom_->setEditText(text);
}

void ViewerNavigation::SpeedButton5Click() {
    channel_.Execute(RotateLeftMacro());
}

void ViewerNavigation::SpeedButton6Click() {
    channel_.Execute(RotateRightMacro());
}

}  // namespace kadoro
