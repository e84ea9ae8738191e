// SPDX-License-Identifier: GPL-3.0-or-later
// lumo: the companion image viewer that the window drives over the viewer channel.
#include <unistd.h>

#include <QApplication>
#include <QFile>
#include <QIcon>

#include <cstdio>

#include "channel/viewer_protocol.h"
#include "channel/viewer_socket_path.h"
#include "common/version_option.h"
#include "lumo_server.h"
#include "lumo_window.h"
#include "trace_writer.h"

namespace {

constexpr const char* kHelpText =
    "usage: lumo [FILE]\n"
    "       lumo --help | --version\n\n"
    "Shows FILE: a picture of any kind Qt reads (JPEG, PNG, TIFF, BMP, GIF, WebP, ...) or\n"
    "the JPEG image inside a .J6I camera file, upright as its Exif orientation says.\n"
    "kadoro starts lumo itself and drives it over a local socket in $XDG_RUNTIME_DIR.\n\n"
    "  -h, --help  print this help\n"
    "  --version   print the version and the licence\n"
    "See lumo(1).\n";

bool HasArgument(const QStringList& arguments, const char* wanted) {
    return arguments.contains(QString::fromLatin1(wanted), Qt::CaseInsensitive);
}

}  // namespace

int main(int argc, char** argv) {
    // Answered before Qt starts, so that they need no display.
    if (const int status = kadoro::AnswerInformationOption(argc, argv, "lumo", kHelpText);
        status >= 0) {
        return status;
    }
    // The process id goes first, so that whoever started lumo can end it whatever happens next.
    const kadoro::lumo::TraceWriter trace = kadoro::lumo::TraceWriter::FromEnvironment();
    trace.Write("pid", QByteArray::number(static_cast<qint64>(::getpid())));
    QApplication application(argc, argv);
    // The X window class (WM_CLASS) is "lumo", "LUMO": the class part comes from here.
    QApplication::setApplicationName(QStringLiteral("LUMO"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/lumo.svg")));

    const QStringList arguments = QApplication::arguments().mid(1);
    kadoro::lumo::LumoWindow window(trace);
    kadoro::lumo::LumoServer server(window, trace);
    if (HasArgument(arguments, kadoro::kViewerLinkArgument)) {
        QString why;
        switch (server.Listen(kadoro::ViewerRuntimeFolder(), why)) {
            case kadoro::lumo::LumoServer::Claim::Listening:
                break;
            case kadoro::lumo::LumoServer::Claim::AlreadyServed:
                return 0;
            case kadoro::lumo::LumoServer::Claim::Refused:
                std::fprintf(stderr, "lumo: not serving the viewer channel: %s\n",
                             qUtf8Printable(why));
                return 1;
        }
    } else if (!arguments.isEmpty()) {
        // "--" before the file lets it be named like an option.
        const bool marked = arguments.front() == QStringLiteral("--");
        if (!marked || arguments.size() > 1) {
            window.OpenFile(QFile::encodeName(arguments.at(marked ? 1 : 0)));
        }
    }

    if (HasArgument(arguments, kadoro::kViewerMinimizedArgument)) {
        window.setAttribute(Qt::WA_ShowWithoutActivating);
        window.showMinimized();
    } else {
        window.show();
    }
    return QApplication::exec();
}
