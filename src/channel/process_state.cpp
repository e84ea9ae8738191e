// SPDX-License-Identifier: GPL-3.0-or-later
// Process state from kill(2) and /proc.
#include "channel/process_state.h"

#include <signal.h>
#include <sys/types.h>
#include <cerrno>

#include <QByteArray>
#include <QFile>

namespace kadoro {

bool ProcessRunning(qint64 pid) {
    if (pid <= 0) return false;
    if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno != EPERM) return false;
    // /proc/<pid>/stat reads "pid (name) S ...": the state follows the last closing parenthesis,
    // as the name itself may hold one.
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) return true;
    const QByteArray line = stat.read(4096);
    const qsizetype nameEnd = line.lastIndexOf(')');
    if (nameEnd < 0 || nameEnd + 2 >= line.size()) return true;
    const char state = line.at(nameEnd + 2);
    return state != 'Z' && state != 'X';
}

}  // namespace kadoro
