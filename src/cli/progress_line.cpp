// SPDX-License-Identifier: GPL-3.0-or-later
// kadoro-cli convert's progress line.
#include "cli/progress_line.h"

#include <cstdio>
#include <numeric>
#include <set>
#include <utility>

#include "convert/run_plan.h"
#include "platform/file_facts.h"
#include "platform/path_text.h"
#include "readers/camera_file_kinds.h"

namespace kadoro::cli {
namespace {

// Units are 1024-based but labelled kB and MB. For example, 3000 bytes gives 2.93, shown as "3
// kB", and 3145728 bytes gives "3.0 MB".
std::string BytesText(std::uint64_t bytes) {
    char text[32];
    if (bytes < 1024 * 1024) {
        std::snprintf(text, sizeof text, "%.0f kB", static_cast<double>(bytes) / 1024);
    } else {
        std::snprintf(text, sizeof text, "%.1f MB", static_cast<double>(bytes) / (1024 * 1024));
    }
    return text;
}

// A file that cannot be examined, or that reports a size of zero or less, counts as 0 bytes, so it
// only makes the total short and never stops the list.
std::uint64_t SizeOf(const std::string& path) {
    const auto facts = ExamineFile(path);
    return facts && facts->size > 0 ? static_cast<std::uint64_t>(facts->size) : 0;
}

}  // namespace

// For example, 59.94 gives "59.9 s", and 125.6 is rounded to 126 and gives "2:06". Minutes are not
// capped at 60, so 3700 gives "61:40".
std::string DurationText(double seconds) {
    char text[32];
    if (seconds < 60) {
        std::snprintf(text, sizeof text, "%.1f s", seconds);
    } else {
        const auto whole = static_cast<long long>(seconds + 0.5);
        std::snprintf(text, sizeof text, "%lld:%02lld", whole / 60, whole % 60);
    }
    return text;
}

// One size per planned file, in the plan's order, so FileFinished(number) can take
// sizes_[number-1].
std::vector<std::uint64_t> PlannedFileSizes(const RunRequest& request) {
    const std::vector<PlannedFile> plan = PlanRun(request);
    // This holds the (folder, name) pairs of the plan, used below to find the selected files that
    // the plan does not list as files of their own.
    std::set<std::pair<std::string, std::string>> planned;
    for (const PlannedFile& file : plan)
        planned.emplace(file.folder, file.name);
    std::vector<std::uint64_t> sizes;
    sizes.reserve(plan.size());
    // An index's images count with the first index of their folder.
    std::set<std::string> indexedFolders;
    for (const PlannedFile& file : plan) {
        std::uint64_t size = SizeOf(JoinFolderPath(file.folder, file.name));
        // insert().second is true only for the first index of a folder. That index then takes
        // every selected entry of its folder that the plan does not hold, and a second index of
        // the same folder adds none of them again.
        if (CameraFileKindOf(file.name) == CameraFileKind::RelIndex &&
            indexedFolders.insert(file.folder).second) {
            for (const FileListEntry& entry : request.files) {
                const std::string& folder = EntryFolder(request, entry);
                if (entry.selected && folder == file.folder &&
                    !planned.contains({folder, entry.name})) {
                    size += SizeOf(JoinFolderPath(folder, entry.name));
                }
            }
        }
        sizes.push_back(size);
    }
    return sizes;
}

// The total is summed once here. fileCount_ starts as the plan's count until FileStarted gives the
// run's own count.
ProgressLine::ProgressLine(bool shown, std::vector<std::uint64_t> fileSizes)
    : shown_(shown),
      sizes_(std::move(fileSizes)),
      totalBytes_(std::accumulate(sizes_.begin(), sizes_.end(), std::uint64_t{0})),
      fileCount_(sizes_.size()) {}

void ProgressLine::FileStarted(std::size_t number, std::size_t count) {
    // Numbers start at 1, so the files finished before this one are number-1.
    filesDone_ = number - 1;
    fileCount_ = count;
    Draw();
}

void ProgressLine::FileFinished(std::size_t number) {
    // Numbers beyond the size list add no bytes. A number of 0 would wrap around to the largest
    // size_t and fail the bounds check.
    if (number - 1 < sizes_.size()) doneBytes_ += sizes_[number - 1];
    filesDone_ = number;
    Draw();
}

void ProgressLine::Draw() {
    if (!shown_ || ended_) return;
    const auto now = std::chrono::steady_clock::now();
    // Short runs show none; a long one is redrawn a few times a second.
    if (now - start_ < std::chrono::seconds(1) || now - drawnAt_ < std::chrono::milliseconds(250)) {
        return;
    }
    drawnAt_ = now;
    const double elapsed = std::chrono::duration<double>(now - start_).count();
    // The time left is the remaining bytes divided by the rate. For example, 40 MB done in 10 s
    // gives 4 MB/s, and with 100 MB in total the remaining 60 MB gives "15.0 s left".
    const double rate = elapsed > 0 ? static_cast<double>(doneBytes_) / elapsed : 0;
    std::string text = std::to_string(filesDone_) + "/" + std::to_string(fileCount_) + " files, " +
                       BytesText(doneBytes_) + " of " + BytesText(totalBytes_) + ", " +
                       BytesText(static_cast<std::uint64_t>(rate)) + "/s";
    if (rate > 0 && totalBytes_ > doneBytes_) {
        text += ", " + DurationText(static_cast<double>(totalBytes_ - doneBytes_) / rate) + " left";
    }
    // The width is taken before any padding, so the next draw pads only over the text that was
    // really visible.
    const std::size_t width = text.size();
    // A shorter text is padded with spaces so that no tail of the previous, longer line stays on
    // screen.
    if (text.size() < drawnWidth_) text.append(drawnWidth_ - text.size(), ' ');
    // The carriage return with no newline sends the cursor to the start of the line, so each draw
    // overwrites the last one in place.
    std::fprintf(stderr, "\r%s", text.c_str());
    std::fflush(stderr);
    drawnWidth_ = width;
}

void ProgressLine::Clear() {
    // Setting the width to 0 makes a second Clear do nothing and stops the next Draw from padding.
    if (drawnWidth_ == 0) return;
    std::fprintf(stderr, "\r%s\r", std::string(drawnWidth_, ' ').c_str());
    std::fflush(stderr);
    drawnWidth_ = 0;
}

void ProgressLine::End() {
    Clear();
    // ended_ blocks every later Draw, so the line cannot reappear after the summary.
    ended_ = true;
}

}  // namespace kadoro::cli
