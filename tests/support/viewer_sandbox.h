// SPDX-License-Identifier: GPL-3.0-or-later
// A test's own runtime folder and lumo trace, and the guarantee that no lumo outlives the test.
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <string>
#include <vector>

#include "support/lumo_trace_reader.h"
#include "support/temp_folder.h"

namespace kadoro::test {

// The lumo built with the tests.
QString LumoProgram();

// While it lives, XDG_RUNTIME_DIR names a fresh folder with mode 0700 (so the viewer socket of
// the user's desktop is never reached) and LUMO_TRACE a trace file in it, which every lumo
// started meanwhile inherits. On destruction every lumo that wrote its process id to the trace
// is asked to close and, if it has not ended after a moment, killed; then the variables are put
// back.
class ViewerSandbox {
public:
    ViewerSandbox();
    ~ViewerSandbox();
    ViewerSandbox(const ViewerSandbox&) = delete;
    ViewerSandbox& operator=(const ViewerSandbox&) = delete;

    const std::string& runtimeFolder() const { return folder_.path(); }
    std::string tracePath() const { return folder_.Join("lumo.trace"); }

    std::vector<TraceRecord> Records() const { return ReadLumoTrace(tracePath()); }
    std::vector<QByteArray> Tagged(const QByteArray& tag) const;
    // The macros lumo received, byte for byte, in order.
    std::vector<QByteArray> Macros() const { return Tagged("macro"); }
    // The process ids of the lumos started in this sandbox, in order.
    std::vector<qint64> Pids() const;

    // Asks the serving lumo to close, then kills each traced lumo still running after a moment;
    // returns once none runs.
    void EndViewers() const;

private:
    TempFolder folder_;
    std::optional<QByteArray> savedRuntimeFolder_;
    std::optional<QByteArray> savedTrace_;
};

// Whether pid names a running process of the lumo program.
bool LumoRunning(qint64 pid);

}  // namespace kadoro::test
