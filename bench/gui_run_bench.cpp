// SPDX-License-Identifier: GPL-3.0-or-later
// Times a conversion run through the main window's "変更開始" on the offscreen platform, for
// comparison with kadoro-cli on the same files: prints the seconds from the click to the
// closing box.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "folders/folder_panel.h"
#include "folders/source_file_list.h"
#include "forms/form1.h"
#include "forms/message_boxes.h"
#include "jobs/conversion_run.h"
#include "jobs/job_runner.h"
#include "platform/folder_listing.h"

namespace {

class ClosingBoxCounter : public kadoro::MessageBoxes {
public:
    void Inform(QWidget*, const QString&) override { ++informed; }
    DeleteAnswer AskDelete(QWidget*, const QString&) override { return DeleteAnswer::Cancel; }
    int informed = 0;
};

}  // namespace

int main(int argc, char** argv) {
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication application(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s SCHEME SOURCE_FOLDER DEST_FOLDER\n", argv[0]);
        return 64;
    }
    const std::string source = argv[2], destination = argv[3];
    kadoro::TForm1 form;
    form.schemeBox()->setCurrentIndex(std::atoi(argv[1]));
    ClosingBoxCounter boxes;
    kadoro::SourceFileList files(*form.sourceFileList(), std::string(kadoro::kCameraFileMask));
    kadoro::FolderPanel folders(form, files, boxes);
    if (!folders.SetSourceFolder(source) || !folders.SetDestinationFolder(destination)) {
        std::fprintf(stderr, "cannot read %s or %s\n", source.c_str(), destination.c_str());
        return 66;
    }
    files.MarkAll();
    kadoro::JobRunner jobs(form);
    kadoro::ConversionRun run(form, jobs, boxes, files, folders);
    // The window's own event loop, as the program runs it, until the run's closing box.
    QEventLoop loop;
    QObject::connect(&run, &kadoro::ConversionRun::Finished, &loop, &QEventLoop::quit);
    QElapsedTimer timer;
    timer.start();
    form.startButton()->click();
    loop.exec();
    std::printf("%.3f\n", static_cast<double>(timer.nsecsElapsed()) / 1e9);
    return 0;
}
