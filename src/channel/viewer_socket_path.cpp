// SPDX-License-Identifier: GPL-3.0-or-later
// The viewer socket's place and its ownership checks, with POSIX calls.
#include "channel/viewer_socket_path.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>

#include <QFile>
#include <QStandardPaths>

namespace kadoro {

QString ViewerRuntimeFolder() {
    // An empty variable counts as unset and falls back to Qt's location.
    const QString fromEnvironment = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!fromEnvironment.isEmpty()) return fromEnvironment;
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
}

QString ViewerSocketPath(const QString& runtimeFolder) {
    return runtimeFolder + QStringLiteral("/lumo-viewer.sock");
}

QString ViewerLockPath(const QString& runtimeFolder) {
    return runtimeFolder + QStringLiteral("/lumo-viewer.lock");
}

std::optional<QString> RuntimeFolderRefusal(const QString& folder) {
    if (folder.isEmpty()) return QStringLiteral("no runtime folder");
    struct stat facts {};
    // lstat rather than stat, so a symbolic link is seen as itself instead of being followed to
    // its target.
    if (::lstat(QFile::encodeName(folder).constData(), &facts) != 0) {
        return QStringLiteral("runtime folder %1 cannot be read").arg(folder);
    }
    if (S_ISLNK(facts.st_mode)) {
        return QStringLiteral("runtime folder %1 is a symbolic link").arg(folder);
    }
    if (!S_ISDIR(facts.st_mode)) {
        return QStringLiteral("runtime folder %1 is not a folder").arg(folder);
    }
    if (facts.st_uid != ::geteuid()) {
        return QStringLiteral("runtime folder %1 belongs to another user").arg(folder);
    }
    // Any group or other bit refuses the folder: mode 0700 passes, but 0750 or 0701 does not.
    if ((facts.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
        return QStringLiteral("runtime folder %1 is open to other users").arg(folder);
    }
    return std::nullopt;
}

std::optional<QString> SocketFileRefusal(const QString& path) {
    struct stat facts {};
    if (::lstat(QFile::encodeName(path).constData(), &facts) != 0) {
        // A missing file is no refusal, since a server can still create the socket there; any
        // other lstat error is one.
        if (errno == ENOENT) return std::nullopt;
        return QStringLiteral("socket %1 cannot be read").arg(path);
    }
    if (!S_ISSOCK(facts.st_mode)) return QStringLiteral("%1 is not a socket").arg(path);
    if (facts.st_uid != ::geteuid()) {
        return QStringLiteral("socket %1 belongs to another user").arg(path);
    }
    return std::nullopt;
}

bool PeerIsSameUser(qintptr socketDescriptor) {
    struct ucred peer {};
    // SO_PEERCRED reports the credentials of the process at the other end of the connected socket.
    socklen_t size = sizeof peer;
    if (::getsockopt(static_cast<int>(socketDescriptor), SOL_SOCKET, SO_PEERCRED, &peer, &size) !=
        0) {
        return false;
    }
    // A failed call, or an answer of the wrong size, counts as another user.
    return size == sizeof peer && peer.uid == ::geteuid();
}

}  // namespace kadoro
