// The link to the image viewer: starting and quitting it, opening the file list's files in it,
// keeping its window clear of the main window, and ending it when the program ends.
#pragma once

#include <QObject>

#include "forms/panel_folders.h"

namespace kadoro {

class MessageBoxes;
class Sleeper;
class TForm1;
class ViewerChannel;

class ViewerLink : public QObject {
    Q_OBJECT

public:
    // Connects the viewer group's link buttons, the file list's double-click and Enter key, and
    // the window watch.
    ViewerLink(TForm1& form, ViewerChannel& channel, Sleeper& sleeper, MessageBoxes& boxes,
               PanelFolders folders);

    void SpeedButton16Click();  // start and link the viewer
    void OnOpenEvent();         // place the viewer's window and bring it to the front
    void SpeedButton17Click();  // quit the viewer
    void FileListBox1OnDblClick();
    void Timer1OnTime();

    // The link counts as up while the start button is disabled.
    bool Linked() const;
    // With the link up: ends it and asks the viewer to close, without waiting for it. The start
    // button comes back only when enableStart is set (the exit buttons); the close box leaves
    // it as it is.
    void ShutDownViewer(bool enableStart);

protected:
    // OnKeyDown1: Enter in the file list opens the current file and goes no further.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The controls that work only with the link up, switched as one group.
    void SetViewerControlsEnabled(bool enabled);
    void PlaceMainWindowAtLowerRight();

    TForm1& form_;
    ViewerChannel& channel_;
    Sleeper& sleeper_;
    MessageBoxes& boxes_;
    PanelFolders folders_;
};

}  // namespace kadoro
