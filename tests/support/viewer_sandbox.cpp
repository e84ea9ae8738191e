// SPDX-License-Identifier: GPL-3.0-or-later
// The per-test runtime folder and the ending of every lumo a test started.
#include "support/viewer_sandbox.h"

#include <signal.h>
#include <sys/stat.h>

#include <QFileInfo>

#include <chrono>
#include <thread>

#include "channel/local_viewer_channel.h"
#include "channel/process_state.h"

namespace kadoro::test {
namespace {

// EndViewers waits up to 3 s after the close message, then up to 2 s after SIGKILL, checking every
// 10 ms.
constexpr auto kCloseGrace = std::chrono::seconds(3);
constexpr auto kKillGrace = std::chrono::seconds(2);
constexpr auto kPollPause = std::chrono::milliseconds(10);

// A nullopt value unsets the variable. The previous value is returned, or nullopt if it was unset,
// so passing it back restores the variable exactly, including the difference between empty and
// unset.
std::optional<QByteArray> SwapVariable(const char* name, const std::optional<QByteArray>& value) {
    std::optional<QByteArray> old;
    if (qEnvironmentVariableIsSet(name)) old = qgetenv(name);
    if (value) {
        qputenv(name, *value);
    } else {
        qunsetenv(name);
    }
    return old;
}

// Returns true as soon as none of pids runs, and false when the deadline passes with one still
// running. An empty list returns true at once.
bool WaitUntilEnded(const std::vector<qint64>& pids, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (true) {
        bool anyRunning = false;
        for (const qint64 pid : pids)
            anyRunning = anyRunning || LumoRunning(pid);
        if (!anyRunning) return true;
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(kPollPause);
    }
}

}  // namespace

QString LumoProgram() {
    return QStringLiteral(KADORO_LUMO_PATH);
}

// A pid counts only when its /proc exe link points at the same file as LumoProgram's canonical
// path.
bool LumoRunning(qint64 pid) {
    // A recycled process id must not get another program killed.
    return ProcessRunning(pid) &&
           QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget() ==
               QFileInfo(LumoProgram()).canonicalFilePath();
}

ViewerSandbox::ViewerSandbox() {
    // The trace path lies in the fresh folder, so every lumo started while the sandbox lives
    // writes its trace there. The previous values are kept for the destructor.
    savedRuntimeFolder_ =
        SwapVariable("XDG_RUNTIME_DIR", QByteArray::fromStdString(folder_.path()));
    savedTrace_ = SwapVariable("LUMO_TRACE", QByteArray::fromStdString(tracePath()));
}

ViewerSandbox::~ViewerSandbox() {
    // Viewers are ended before the variables are put back, because ending them needs
    // XDG_RUNTIME_DIR to name the sandbox folder.
    EndViewers();
    SwapVariable("XDG_RUNTIME_DIR", savedRuntimeFolder_);
    SwapVariable("LUMO_TRACE", savedTrace_);
}

std::vector<QByteArray> ViewerSandbox::Tagged(const QByteArray& tag) const {
    return TraceData(Records(), tag);
}

std::vector<qint64> ViewerSandbox::Pids() const {
    std::vector<qint64> pids;
    // Each "pid" record's data is read as a number. Data that is not a number gives 0.
    for (const QByteArray& pid : Tagged("pid"))
        pids.push_back(pid.toLongLong());
    return pids;
}

void ViewerSandbox::EndViewers() const {
    // The pids are read once, so a lumo that writes to the trace after this point is not ended.
    const std::vector<qint64> pids = Pids();
    bool anyRunning = false;
    for (const qint64 pid : pids)
        anyRunning = anyRunning || LumoRunning(pid);
    // When none is running, no channel is opened and nothing waits.
    if (!anyRunning) return;
    // A test may have opened the folder to others or pointed the variable elsewhere; the close
    // message needs the private folder again.
    ::chmod(folder_.path().c_str(), 0700);
    qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(folder_.path()));
    // FindWindow looks for the serving lumo through the private folder. When none is found, no
    // close is posted, but the wait below still runs.
    LocalViewerChannel channel(
        QString(), ViewerTimeouts{std::chrono::milliseconds(0), std::chrono::milliseconds(1000)});
    if (const std::optional<ViewerWindow> window = channel.FindWindow()) {
        channel.PostClose(*window);
    }
    // Only when some lumo outlasts the grace period are the others killed. Each is checked again
    // first, so a pid recycled in the meantime is spared.
    if (WaitUntilEnded(pids, kCloseGrace)) return;
    for (const qint64 pid : pids) {
        if (LumoRunning(pid)) ::kill(static_cast<pid_t>(pid), SIGKILL);
    }
    // The result is not checked.
    WaitUntilEnded(pids, kKillGrace);
}

}  // namespace kadoro::test
