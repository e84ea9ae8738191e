// The viewer group's operations on the marked files of the source list: mark, copy, move, delete.
#pragma once

#include <QObject>

#include <memory>
#include <stop_token>
#include <string>
#include <thread>

#include "forms/panel_folders.h"

namespace kadoro {

class MessageBoxes;
class QueuedLogSink;
class TForm1;

// A mark is the selection of an entry of FileListBox1, the same selection a conversion run uses.
// Copy and move walk the marked files off the window's thread, so that the window stays painted
// while the log fills; the window's operation controls are disabled until the closing box. Delete
// asks before each file and so stays on the window's thread. Copies never replace a file, and a
// moved source goes only once its copy is on disk and only if it is still the file that was
// copied.
class MarkedFileOperations : public QObject {
    Q_OBJECT

public:
    // Connects SpeedButton11 to SpeedButton14 of the form.
    MarkedFileOperations(TForm1& form, MessageBoxes& boxes, PanelFolders folders);
    ~MarkedFileOperations() override;

    // Flips the mark of the file shown in the viewer (ShownIndex), or of the list's current item
    // while ShownIndex is unset; does nothing when neither names an entry.
    void SpeedButton11Click();
    // Copies the marked files to the destination folder; the marks stay.
    void SpeedButton12Click();
    // Moves them there, then lists the source folder again.
    void SpeedButton13Click();
    // Deletes them, asking first for each until told "all", then lists the source folder again.
    void SpeedButton14Click();

    // A copy or move is under way.
    bool Running() const { return worker_.joinable(); }

private:
    enum class Transfer { Copy, Move };

    void StartTransfer(Transfer transfer);
    void FinishTransfer(Transfer transfer);

    TForm1& form_;
    MessageBoxes& boxes_;
    PanelFolders folders_;
    std::unique_ptr<QueuedLogSink> log_;
    std::stop_source stop_;
    std::thread worker_;
};

}  // namespace kadoro
