// SPDX-License-Identifier: GPL-3.0-or-later
// Deleting the marked files of the source list, on the window's thread, asking before each.
#pragma once

#include <QObject>

class QWidget;

namespace kadoro {

class FolderPanel;
class MessageBoxes;
class QueuedLogSink;
class SourceFileList;

// The marks are those of the source file list. Each question waits for its answer on the window's
// thread, so the deletion is no background job; it writes to the same log as the jobs.
class MarkedFileDeletion : public QObject {
    Q_OBJECT

public:
    // The boxes are shown over window; the lines go to log.
    MarkedFileDeletion(QWidget& window, QueuedLogSink& log, MessageBoxes& boxes,
                       SourceFileList& files, FolderPanel& folders);

    // Deletes the marked files, asking first for each until told "all", then lists the source
    // folder again.
    void DeleteMarked();

private:
    QWidget& window_;
    QueuedLogSink& log_;
    MessageBoxes& boxes_;
    SourceFileList& files_;
    FolderPanel& folders_;
};

}  // namespace kadoro
