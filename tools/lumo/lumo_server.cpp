// SPDX-License-Identifier: GPL-3.0-or-later
// Claiming the viewer socket and accepting its clients.
#include "lumo_server.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QLocalSocket>

#include "channel/viewer_socket_path.h"
#include "platform/unique_fd.h"
#include "server_connection.h"

namespace kadoro::lumo {
namespace {

// How long the probe waits for a server at an existing socket to answer.
constexpr int kProbeMilliseconds = 1000;

// Holds the lock file's exclusive lock until it goes out of scope; empty when it could not be
// taken.
UniqueFd LockExclusively(const QString& path) {
    // O_NOFOLLOW refuses a symbolic link at the lock path; the file is created readable and
    // writable by its owner only.
    UniqueFd fd(::open(QFile::encodeName(path).constData(),
                       O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600));
    // The lock is only taken on a regular file owned by the effective user; any other file gives
    // an empty result.
    struct stat facts {};
    if (!fd || ::fstat(fd.get(), &facts) != 0 || !S_ISREG(facts.st_mode) ||
        facts.st_uid != ::geteuid()) {
        return UniqueFd();
    }
    // Blocks until another holder lets go; an interrupted wait is retried and any other error
    // gives an empty result.
    while (::flock(fd.get(), LOCK_EX) != 0) {
        if (errno != EINTR) return UniqueFd();
    }
    return fd;
}

bool LiveServerAt(const QString& socketPath) {
    QLocalSocket probe;
    probe.connectToServer(socketPath);
    return probe.waitForConnected(kProbeMilliseconds);
}

}  // namespace

LumoServer::LumoServer(ViewerRequests& requests, const TraceWriter& trace)
    : requests_(requests), trace_(trace) {
    // The socket is made accessible to its user only.
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&server_, &QLocalServer::newConnection, this, &LumoServer::Accept);
}

LumoServer::Claim LumoServer::Listen(const QString& runtimeFolder, QString& why) {
    if (const std::optional<QString> refusal = RuntimeFolderRefusal(runtimeFolder)) {
        why = *refusal;
        return Claim::Refused;
    }
    // Held until Listen returns, so the probe, the removal of a stale socket and listen run for
    // one lumo at a time.
    const UniqueFd lock = LockExclusively(ViewerLockPath(runtimeFolder));
    if (!lock) {
        why = QStringLiteral("cannot lock %1").arg(ViewerLockPath(runtimeFolder));
        return Claim::Refused;
    }
    const QString socketPath = ViewerSocketPath(runtimeFolder);
    if (const std::optional<QString> refusal = SocketFileRefusal(socketPath)) {
        why = *refusal;
        return Claim::Refused;
    }
    if (QFile::exists(socketPath)) {
        // A server that answers keeps its socket; only an unanswered socket file is removed.
        if (LiveServerAt(socketPath)) return Claim::AlreadyServed;
        QLocalServer::removeServer(socketPath);
    }
    if (!server_.listen(socketPath)) {
        why = QStringLiteral("cannot listen on %1: %2").arg(socketPath, server_.errorString());
        return Claim::Refused;
    }
    return Claim::Listening;
}

void LumoServer::Accept() {
    // Drains every connection waiting now, since one signal may stand for several.
    while (QLocalSocket* socket = server_.nextPendingConnection()) {
        // A peer of another user is traced, aborted and deleted later; it never reaches the
        // requests.
        if (!PeerIsSameUser(socket->socketDescriptor())) {
            trace_.Write("dropped", "peer of another user");
            socket->abort();
            socket->deleteLater();
            continue;
        }
        // Each accepted socket is handed to a ServerConnection of its own, with the shared
        // requests and trace writer.
        new ServerConnection(socket, requests_, trace_);
    }
}

}  // namespace kadoro::lumo
