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

int main(int argc, char** argv) {
    // Answered before Qt starts, so that it needs no display.
    if (kadoro::AsksForVersion(argc, argv)) return kadoro::PrintVersion("kadoro");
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
