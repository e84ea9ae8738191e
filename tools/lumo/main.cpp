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

bool HasArgument(const QStringList& arguments, const char* wanted) {
    return arguments.contains(QString::fromLatin1(wanted), Qt::CaseInsensitive);
}

}  // namespace

int main(int argc, char** argv) {
    // Answered before Qt starts, so that it needs no display.
    if (kadoro::AsksForVersion(argc, argv)) return kadoro::PrintVersion("lumo");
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
        window.OpenFile(QFile::encodeName(arguments.front()));
    }

    if (HasArgument(arguments, kadoro::kViewerMinimizedArgument)) {
        window.setAttribute(Qt::WA_ShowWithoutActivating);
        window.showMinimized();
    } else {
        window.show();
    }
    return QApplication::exec();
}
