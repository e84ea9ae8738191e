// SPDX-License-Identifier: GPL-3.0-or-later
// Where the viewer's socket lives, and the checks that keep other users away from it.
#pragma once

#include <QString>

#include <optional>

namespace kadoro {

// $XDG_RUNTIME_DIR when set, else Qt's runtime location; empty when there is none.
QString ViewerRuntimeFolder();
// The viewer's socket in the runtime folder, and the lock file that serialises starting servers.
QString ViewerSocketPath(const QString& runtimeFolder);
QString ViewerLockPath(const QString& runtimeFolder);

// Why the folder must not hold the socket, or nothing when it may: it must be a real folder (not
// a symbolic link) owned by the effective user, without any group or other permission bit.
std::optional<QString> RuntimeFolderRefusal(const QString& folder);
// Why an existing file at the socket's path must not be used, or nothing when it may (or when
// there is none): it must be a socket owned by the effective user.
std::optional<QString> SocketFileRefusal(const QString& path);

// Whether the process at the other end of a connected local socket runs as the effective user.
bool PeerIsSameUser(qintptr socketDescriptor);

}  // namespace kadoro
