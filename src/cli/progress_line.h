// SPDX-License-Identifier: GPL-3.0-or-later
// The progress line of a long run on a terminal: files, bytes, rate and time left, redrawn in
// place on standard error and taken away again.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "convert/run_driver.h"

namespace kadoro::cli {

// "12.3 s" under a minute, else "m:ss".
std::string DurationText(double seconds);

// The bytes each planned file of the run will move: an index's own and those of the images it
// copies, which the plan leaves out as files of their own.
std::vector<std::uint64_t> PlannedFileSizes(const RunRequest& request);

class ProgressLine {
public:
    // A line that is never drawn when not shown; fileSizes as PlannedFileSizes gives them.
    ProgressLine(bool shown, std::vector<std::uint64_t> fileSizes);

    // The run's file number (from 1) begins, of count.
    void FileStarted(std::size_t number, std::size_t count);
    // The run's file number is done.
    void FileFinished(std::size_t number);
    // Takes the line away until the next redraw, so that other text starts on a clean line.
    void Clear();
    // Takes the line away for good.
    void End();

private:
    void Draw();

    const bool shown_;
    const std::vector<std::uint64_t> sizes_;
    const std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
    std::uint64_t totalBytes_ = 0;
    std::uint64_t doneBytes_ = 0;
    std::size_t filesDone_ = 0;
    std::size_t fileCount_ = 0;
    std::size_t drawnWidth_ = 0;
    bool ended_ = false;
    std::chrono::steady_clock::time_point drawnAt_{};
};

}  // namespace kadoro::cli
