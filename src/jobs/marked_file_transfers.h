// SPDX-License-Identifier: GPL-3.0-or-later
// The copy and the move of the marked files of the source list, as background jobs.
#pragma once

#include <QObject>

namespace kadoro {

class FolderPanel;
class JobRunner;
class MessageBoxes;
class SourceFileList;
class TForm1;

// The marks are those of the source file list, the same a conversion run uses.
// Copy and move are jobs of the window's job runner: off the window's thread, with its progress
// dialog and cancel (the deletion, which asks before each file, stays on the window's thread:
// folders/marked_file_deletion.h). Copies never replace a file, and a moved source goes only once
// its copy is on disk and only if it is still the file that was copied.
class MarkedFileTransfers : public QObject {
    Q_OBJECT

public:
    // Connects the form's copy and move actions.
    MarkedFileTransfers(TForm1& form, JobRunner& jobs, MessageBoxes& boxes, SourceFileList& files,
                        FolderPanel& folders);

    // Copies the marked files to the destination folder; the marks stay.
    void CopyMarked();
    // Moves them there, then lists the source folder again.
    void MoveMarked();

private:
    enum class Transfer { Copy, Move };

    void StartTransfer(Transfer transfer);

    TForm1& form_;
    JobRunner& jobs_;
    MessageBoxes& boxes_;
    SourceFileList& files_;
    FolderPanel& folders_;
};

}  // namespace kadoro
