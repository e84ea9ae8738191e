// SPDX-License-Identifier: GPL-3.0-or-later
// kadoro: the main window over the conversion core.
#include <QIcon>

#include <exception>
#include <memory>

#include "app/kadoro_application.h"
#include "app/main_window.h"
#include "app/settings_file.h"
#include "channel/local_viewer_channel.h"
#include "common/version_option.h"
#include "forms/fonts.h"
#include "forms/message_boxes.h"
#include "platform/memory_reuse.h"
#include "platform/open_file_limit.h"

namespace {

constexpr const char* kHelpText =
    "usage: kadoro [QT_OPTION...]\n"
    "       kadoro --help | --version\n\n"
    "Opens the main window of Kadoro, which copies old digital-camera files (.J6I, .REL,\n"
    ".JPG, .JPEG) from a source folder into a destination folder under names built from\n"
    "the shooting date inside them, and drives the image viewer lumo.\n"
    "kadoro-cli does the same from the command line.\n\n"
    "  -h, --help  print this help\n"
    "  --version   print the version and the licence\n"
    "Qt's own options (-platform, -style, ...) are passed on to Qt.\n"
    "The settings are kept in $XDG_CONFIG_HOME/kadoro/KADORO.INI. See kadoro(1).\n";

}  // namespace

int main(int argc, char** argv) {
    // Answered before Qt starts, so that they need no display.
    if (const int status = kadoro::AnswerInformationOption(argc, argv, "kadoro", kHelpText);
        status >= 0) {
        return status;
    }
    kadoro::RaiseOpenFileLimit();
    kadoro::KeepFreedMemoryForReuse();
    kadoro::QtMessageBoxes boxes;
    kadoro::KadoroApplication application(argc, argv, boxes);
    kadoro::KadoroApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/kadoro.svg")));
    kadoro::InstallFontSubstitutions();
    kadoro::KadoroApplication::setFont(kadoro::WindowFont());
    try {
        // The browse-mode toolbar is created with the window, hidden until browse mode.
        kadoro::MainWindow form1(boxes, kadoro::SettingsFilePath(),
                                 std::make_unique<kadoro::LocalViewerChannel>());
        form1.form().show();
        kadoro::KadoroApplication::exec();
    } catch (const std::exception& error) {
        // A failure while the windows are built ends the program after saying why.
        boxes.Inform(nullptr, QString::fromUtf8(error.what()));
    }
    return 0;
}
