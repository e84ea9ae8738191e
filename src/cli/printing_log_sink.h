// SPDX-License-Identifier: GPL-3.0-or-later
// A log sink that prints each line to standard output, and stops the run when that fails.
#pragma once

#include <cstdio>
#include <stop_token>

#include "common/log_sink.h"

namespace kadoro::cli {

// The log is part of a run's result: it alone tells which sources were deleted. When standard
// output cannot be written (a full disk, a device that refuses), the sink asks the run to stop
// after the file at hand, as Ctrl+C does. A closed pipe still ends the process by SIGPIPE, as it
// does for every Unix tool.
class PrintingLogSink : public LogSink {
public:
    explicit PrintingLogSink(std::stop_source stopOnFailure = std::stop_source(std::nostopstate))
        : stopOnFailure_(std::move(stopOnFailure)) {}

    // Lines already printed stay on the terminal; every command starts with an empty log anyway.
    void Clear() override {}
    void AppendLine(const std::string& line) override {
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fputc('\n', stdout);
        // The first line goes out at once: output that cannot be written at all then stops the
        // run before its first copy.
        if (!anyLine_) std::fflush(stdout);
        anyLine_ = true;
        CheckWritten();
    }
    // Once per file of a run: what the buffer holds goes out, so a failure shows with the file
    // at hand.
    void ScrollToEnd() override {
        std::fflush(stdout);
        CheckWritten();
    }

    // Sends what is still buffered; false when any line could not be written.
    bool Finish() {
        std::fflush(stdout);
        CheckWritten();
        return !failed_;
    }

    bool failed() const { return failed_; }

private:
    void CheckWritten() {
        if (failed_ || !std::ferror(stdout)) return;
        failed_ = true;
        if (stopOnFailure_.stop_possible()) stopOnFailure_.request_stop();
    }

    std::stop_source stopOnFailure_;
    bool failed_ = false;
    bool anyLine_ = false;
};

}  // namespace kadoro::cli
