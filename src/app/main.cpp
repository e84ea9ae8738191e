// kadoro: the main window over the conversion core.
#include <QIcon>

#include <exception>

#include "forms/fonts.h"
#include "forms/form1.h"
#include "app/kadoro_application.h"
#include "app/main_window.h"
#include "forms/message_boxes.h"
#include "app/settings_file.h"
#include "common/version_option.h"
#include "platform/open_file_limit.h"
#include "viewer/local_viewer_channel.h"
#include "viewer/sleeper.h"

int main(int argc, char** argv) {
    // Answered before Qt starts, so that it needs no display.
    if (kadoro::AsksForVersion(argc, argv)) return kadoro::PrintVersion("kadoro");
    kadoro::RaiseOpenFileLimit();
    kadoro::QtMessageBoxes boxes;
    kadoro::KadoroApplication application(argc, argv, boxes);
    kadoro::KadoroApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/kadoro.svg")));
    kadoro::InstallFontSubstitutions();
    kadoro::KadoroApplication::setFont(kadoro::WindowFont());
    try {
        kadoro::LocalViewerChannel viewer;
        kadoro::ThreadSleeper sleeper;
        // The browse-mode toolbar is created with the window, hidden until browse mode.
        kadoro::MainWindow form1(boxes, kadoro::SettingsFilePath(), viewer, sleeper);
        form1.form().show();
        kadoro::KadoroApplication::exec();
    } catch (const std::exception& error) {
        // A failure while the windows are built ends the program after saying why.
        boxes.Inform(nullptr, QString::fromUtf8(error.what()));
    }
    return 0;
}
