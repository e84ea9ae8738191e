// Starting, linking, quitting and watching the image viewer.
#include "viewer/viewer_link.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScreen>

#include <chrono>
#include <string>

#include "forms/form1.h"
#include "forms/list_box_log_sink.h"
#include "forms/message_boxes.h"
#include "platform/path_text.h"
#include "viewer/entry_report.h"
#include "forms/position_text.h"
#include "viewer/sleeper.h"
#include "channel/viewer_channel.h"
#include "channel/viewer_macros.h"
#include "forms/zoom_table.h"

namespace kadoro {
namespace {

constexpr std::chrono::milliseconds kViewerPause{500};
constexpr int kLinkedWindowHeight = 480;
constexpr int kDesktopBottomMargin = 20;
// The window watch moves the viewer's window once it reaches this close to the main window's
// bottom edge, and cuts it to end this far above that edge.
constexpr int kWatchReach = 30;
constexpr int kWatchClearance = 50;

}  // namespace

ViewerLink::ViewerLink(TForm1& form, ViewerChannel& channel, Sleeper& sleeper,
                       MessageBoxes& boxes, PanelFolders folders)
    : QObject(&form),
      form_(form),
      channel_(channel),
      sleeper_(sleeper),
      boxes_(boxes),
      folders_(std::move(folders)) {
    connect(form.SpeedButton16, &QToolButton::clicked, this, &ViewerLink::SpeedButton16Click);
    connect(form.SpeedButton17, &QToolButton::clicked, this, &ViewerLink::SpeedButton17Click);
    connect(form.FileListBox1, &QListWidget::itemDoubleClicked, this,
            &ViewerLink::FileListBox1OnDblClick);
    connect(form.Timer1, &QTimer::timeout, this, &ViewerLink::Timer1OnTime);
    form.FileListBox1->installEventFilter(this);
}

bool ViewerLink::Linked() const {
    return !form_.SpeedButton16->isEnabled();
}

void ViewerLink::SpeedButton16Click() {
    form_.SpeedButton16->setEnabled(false);
    form_.SpeedButton17->setEnabled(true);
    form_.ViewerPlaced = false;

    channel_.StartViewer(ViewerShow::Normal);
    sleeper_.Sleep(kViewerPause);
    const std::optional<ViewerWindow> window = channel_.FindWindow();

    if (channel_.OpenLink()) {
        OnOpenEvent();
        // The outer height; the frame, if the window manager draws one, is part of it.
        const int frame = form_.frameGeometry().height() - form_.height();
        form_.setFixedHeight(kLinkedWindowHeight - frame);
        SetViewerControlsEnabled(true);
    } else {
        boxes_.Inform(&form_, QString::fromUtf8("LUMOとの通信に失敗しました！"));
        if (window) channel_.PostClose(*window);
        form_.SpeedButton16->setEnabled(true);
    }

    form_.ShownIndex = TForm1::kShownIndexUnset;
    PlaceMainWindowAtLowerRight();
    form_.ZoomPercent = 100;
    form_.ComboBox2->setCurrentIndex(kHundredPercentItem);
    form_.Timer1->start();
    form_.Label2->setText(PositionText(form_.ShownIndex, form_.FileListBox1->count()));
}

void ViewerLink::PlaceMainWindowAtLowerRight() {
    const WindowRect desktop = channel_.DesktopRect();
    const QRect outer = form_.frameGeometry();
    form_.move(desktop.right - outer.width(),
               desktop.bottom - outer.height() - kDesktopBottomMargin);
}

void ViewerLink::OnOpenEvent() {
    channel_.Execute(PlaceWindowMacro());
    sleeper_.Sleep(kViewerPause);
    if (const std::optional<ViewerWindow> window = channel_.FindWindow())
        channel_.RaiseWindow(*window);
}

void ViewerLink::SpeedButton17Click() {
    form_.SpeedButton16->setEnabled(true);
    form_.SpeedButton17->setEnabled(false);

    const std::optional<ViewerWindow> window = channel_.FindWindow();
    channel_.CloseLink();
    if (window) channel_.PostClose(*window);

    // Unchecking brings back the default file mask through the box's own handler.
    if (form_.CheckBox4->isChecked()) form_.CheckBox4->setChecked(false);
    SetViewerControlsEnabled(false);
    form_.SpeedButton16->setEnabled(true);
}

void ViewerLink::ShutDownViewer(bool enableStart) {
    if (!Linked()) return;
    const std::optional<ViewerWindow> window = channel_.FindWindow();
    channel_.CloseLink();
    QApplication::processEvents();
    if (window) channel_.PostClose(*window);
    if (enableStart) form_.SpeedButton16->setEnabled(true);
}

void ViewerLink::SetViewerControlsEnabled(bool enabled) {
    QWidget* const group[] = {
        form_.CheckBox4,     form_.SpeedButton2, form_.SpeedButton3,  form_.SpeedButton4,
        form_.Label1,        form_.Label2,       form_.ComboBox2,     form_.SpeedButton5,
        form_.SpeedButton6,  form_.SpeedButton7, form_.SpeedButton9,  form_.SpeedButton8,
        form_.SpeedButton10, form_.SpeedButton11, form_.SpeedButton15,
    };
    for (QWidget* control : group) control->setEnabled(enabled);
}

void ViewerLink::FileListBox1OnDblClick() {
    const int row = form_.FileListBox1->currentRow();
    if (row < 0 || form_.FileListBox1->selectedItems().isEmpty()) return;

    const std::string path = EntryPath(folders_.source(), *form_.FileListBox1, row);
    if (ReportFile(*form_.ListBox1, path) >= FileInfoResult::CannotOpen) return;

    if (Linked()) {
        if (!form_.ViewerPlaced) {
            form_.ViewerPlaced = true;
            OnOpenEvent();
        }
        channel_.Execute(FileOpenMacro(path));
        form_.ShownIndex = row;
    }
    ScrollLogToEnd(*form_.ListBox1);
}

bool ViewerLink::eventFilter(QObject* watched, QEvent* event) {
    if (watched == form_.FileListBox1 && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            FileListBox1OnDblClick();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void ViewerLink::Timer1OnTime() {
    const std::optional<ViewerWindow> window = channel_.FindWindow();
    if (!window) return;
    const std::optional<WindowRect> rect = channel_.GetWindowRect(*window);
    if (!rect || form_.BrowseMode) return;

    const QRect outer = form_.frameGeometry();
    const int mainBottom = outer.top() + outer.height();
    if (rect->bottom > mainBottom - kWatchReach)
        channel_.MoveWindow(*window, 0, 0, rect->right, mainBottom - kWatchClearance);
}

}  // namespace kadoro
