// SPDX-License-Identifier: GPL-3.0-or-later
// The conversion run of the main window: "変更開始" starts it as a job of the window's job runner.
#pragma once

#include <QObject>

#include "convert/run_driver.h"

namespace kadoro {

class FolderPanel;
class JobRunner;
class MessageBoxes;
class SourceFileList;
class TForm1;

// The log fills line by line while the run goes, the job runner's progress dialog shows "n / N",
// and its cancel button (or the window's close box) stops the run after the file at hand. Every
// run ends with the file list re-read where needed and its closing box: "変換終了しました.", or,
// for a stopped run, after how many of how many files it stopped (also the log's last line).
class ConversionRun : public QObject {
    Q_OBJECT

public:
    // Runs over the marked files of files, into the folder panel's destination folder.
    ConversionRun(TForm1& form, JobRunner& jobs, MessageBoxes& boxes, SourceFileList& files,
                  FolderPanel& folders);

    void Start();

signals:
    // After the closing box of a run.
    void Finished(const kadoro::RunSummary& summary);

private:
    RunRequest MakeRequest() const;
    void Finish(const RunSummary& summary);

    TForm1& form_;
    JobRunner& jobs_;
    MessageBoxes& boxes_;
    SourceFileList& files_;
    FolderPanel& folders_;
};

}  // namespace kadoro
