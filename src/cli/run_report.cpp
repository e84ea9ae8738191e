// SPDX-License-Identifier: GPL-3.0-or-later
// kadoro-cli convert's records of each file, read back from the log, and its summary.
#include "cli/run_report.h"

#include <cstdio>
#include <optional>
#include <set>
#include <string_view>

#include "cli/failure_reasons.h"
#include "cli/terminal.h"
#include "common/format_text.h"
#include "common/system_texts.h"
#include "platform/path_text.h"
#include "readers/camera_file_kinds.h"

namespace kadoro::cli {
namespace {

// The text between a format's prefix and suffix, when line is written by it.
std::optional<std::string> FormatArgument(const std::string& line, std::string_view format) {
    // Only the first "%s" is taken. For example, format "<%s>" and line "<a.J6I>" give "a.J6I".
    // The size check rejects a line whose prefix and suffix would overlap: line "a" against format
    // "a%sa" starts and ends right but is too short.
    const std::size_t at = format.find("%s");
    const std::string_view prefix = format.substr(0, at), suffix = format.substr(at + 2);
    if (line.size() < prefix.size() + suffix.size() || !line.starts_with(prefix) ||
        !line.ends_with(suffix)) {
        return std::nullopt;
    }
    return line.substr(prefix.size(), line.size() - prefix.size() - suffix.size());
}

// "1 file", "2 files".
std::string Counted(int count, const std::string& one, const std::string& more = {}) {
    // For example, (1, "copy", "copies") gives "1 copy", (2, "copy", "copies") gives "2 copies",
    // and (0, "file") gives "0 files".
    return std::to_string(count) + " " + (count == 1 ? one : more.empty() ? one + "s" : more);
}

double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

// Sizes are planned only when progress is shown, because PlannedFileSizes plans the run again and
// examines every file. logOnTerminal_ is true only when the log itself goes to a terminal that
// shares the screen with the progress line.
RunReport::RunReport(PrintingLogSink& out, const RunRequest& request, ReportOptions options)
    : out_(out),
      request_(request),
      options_(options),
      logOnTerminal_(options.progress && IsTerminal(stdout)),
      progress_(options.progress,
                options.progress ? PlannedFileSizes(request) : std::vector<std::uint64_t>{}) {}

void RunReport::AppendLine(const std::string& line) {
    // Every line is kept until FileFinished reads the file's lines back into records. In JSON mode
    // the log lines themselves are never printed.
    lines_.push_back(line);
    if (!options_.json) out_.AppendLine(line);
}

void RunReport::ScrollToEnd() {
    // In JSON mode, FileFinished flushes once per file instead.
    if (options_.json) return;
    // Where the log and the progress line share the terminal, the log's lines go out on a clean
    // line.
    if (logOnTerminal_) progress_.Clear();
    out_.ScrollToEnd();
}

// Applies one of an image's log lines (after its "旧名[...]" line) to its record.
void RunReport::ApplyLine(FileRecord& record, const std::string& line) {
    const std::string& destinationFolder = request_.destinationFolder;
    // The checks run in order: new name, deleted, delete failed, then any other line, which counts
    // as a failure.
    if (const auto name = FormatArgument(line, texts::kNewName)) {
        record.newName = *name;
        record.destinationPath = JoinFolderPath(destinationFolder, *name);
        // The result becomes "converted" only while unset, so a failure already recorded for this
        // file is not overwritten.
        if (record.result.empty()) record.result = "converted";
    } else if (FormatArgument(line, texts::kDeleted)) {
        record.sourceDeleted = true;
    } else if (line == texts::kDeleteFailed) {
        // The destination is kept, so the copy still counts as made even though its source was not
        // deleted.
        record.sourceDeleted = false;
        record.result = "failed";
        record.reason = DeleteFailureReason(record.sourcePath);
    } else {
        std::error_code copyFailure;
        // A copy that failed leaves no file under its new name.
        if (line == texts::kJ6iCopyError || line == texts::kJpegCopyError) {
            record.destinationPath.clear();
            // The noted error is used once and erased, so a later failure of the same source does
            // not reuse it.
            if (const auto noted = copyFailures_.find(record.sourcePath);
                noted != copyFailures_.end()) {
                copyFailure = noted->second;
                copyFailures_.erase(noted);
            }
        }
        record.result = "failed";
        record.reason = FailureReason(line, record.sourcePath, destinationFolder, copyFailure);
    }
}

void RunReport::CopyFailure(const std::string& sourcePath, std::error_code error) {
    // Errors are keyed by source path; a second error for the same path replaces the first.
    copyFailures_[sourcePath] = error;
}

void RunReport::FileStarted(const FileProgress& progress) {
    progress_.FileStarted(progress.number, progress.count);
}

void RunReport::FileFinished(const FileProgress& progress, const FileResult& result) {
    const std::string sourcePath = JoinFolderPath(progress.folder, progress.name);
    const std::optional<CameraFileKind> kind = CameraFileKindOf(progress.name);
    const std::string& destination = request_.destinationFolder;
    // The lines after the file's name line.
    const std::vector<std::string> lines(lines_.size() > 1 ? lines_.begin() + 1 : lines_.end(),
                                         lines_.end());
    // The lines are cleared so the next file's lines start from an empty list.
    lines_.clear();

    FileRecord own{sourcePath, KindText(kind), {}, {}, {}, false, {}, {}};
    if (kind == CameraFileKind::RelIndex) {
        // The index's own failure lines name the index; every other line after an image's
        // "旧名[...]" is that image's.
        const char* const name = progress.name.c_str();
        // These are the index's own failure lines, formatted with its name so they can be compared
        // exactly.
        const std::set<std::string> indexLines = {
            FormatText(texts::kRelCannotOpen, name), FormatText(texts::kRelReadError, name),
            FormatText(texts::kNotRel, name), FormatText(texts::kRelTruncated, name),
            FormatText(texts::kRelUnsafeName, name)};
        std::optional<FileRecord> image;
        for (const std::string& line : lines) {
            if (const auto imageName = FormatArgument(line, texts::kJ6iOldName)) {
                // The previous image's record is complete once the next image's old-name line
                // comes.
                if (image) Record(*image);
                image = FileRecord{JoinFolderPath(progress.folder, *imageName),
                                   "J6I",
                                   sourcePath,
                                   {},
                                   {},
                                   false,
                                   {},
                                   {}};
            } else if (indexLines.contains(line)) {
                // When several of the index's own failure lines come, the last one gives the
                // reason.
                own.reason = FailureReason(line, sourcePath, destination);
            } else if (image) {
                ApplyLine(*image, line);
            }
        }
        if (image) {
            // The image the run stopped in, which it left before its copy.
            if (image->result.empty()) {
                image->result = result.outcome == FileOutcome::Stopped ? "stopped" : "failed";
            }
            Record(*image);
        }
        if (result.outcome == FileOutcome::Converted) {
            own.result = "converted";
        } else if (result.outcome == FileOutcome::Stopped) {
            own.result = "stopped";
        } else {
            own.result = "failed";
            if (own.reason.empty()) {
                // This default is used only when no failure line of the index itself gave a
                // reason.
                own.reason = "a listed image failed, so the images after it were not converted";
            }
        }
    } else if (kind) {
        for (const std::string& line : lines) {
            // For a single file, its old-name lines carry nothing for the record and are skipped.
            if (!FormatArgument(line, texts::kJ6iOldName) &&
                !FormatArgument(line, texts::kJpegOldName)) {
                ApplyLine(own, line);
            }
        }
        // A camera file with no new-name line and no failure line is recorded as failed with an
        // empty reason.
        if (own.result.empty()) own.result = "failed";
    } else {
        own.result = "not_converted";
        own.reason = "no camera file";
    }
    Record(own);
    // In JSON mode the records of this file go out in a single flush.
    if (options_.json) out_.ScrollToEnd();

    // The progress line is drawn after the records, so any failure text printed by Record is
    // already out.
    progress_.FileFinished(progress.number);
}

void RunReport::Record(const FileRecord& record) {
    // A copy whose source could not be deleted stands all the same.
    if (!record.destinationPath.empty()) ++copies_;
    if (record.sourceDeleted) ++deleted_;
    if (options_.json) out_.AppendLine(FormatJsonRecord(record, request_.options.dryRun));
    // Failures are printed on stderr even when quiet is set. The progress line is cleared first so
    // the message starts on a clean line.
    if (record.result == "failed") {
        progress_.Clear();
        std::fprintf(stderr, "kadoro-cli convert: %s: %s\n", record.sourcePath.c_str(),
                     record.reason.c_str());
    }
}

void RunReport::EndProgress() {
    progress_.End();
}

void RunReport::PrintSummary(const RunSummary& summary, int failuresBefore) {
    // With quiet set, no summary is printed, but failures have already been printed one by one.
    if (options_.quiet) return;
    // failuresBefore is added to the run's own count of failures.
    const int failed = summary.failed + failuresBefore;
    const std::string time = DurationText(SecondsSince(start_));
    const std::string files = Counted(summary.converted, "file");
    const std::string copies = Counted(copies_, "copy", "copies");
    const std::string sources = Counted(deleted_, "source");
    // A dry run gives the same counts, worded as what the run would do.
    if (request_.options.dryRun) {
        std::fprintf(stderr,
                     "kadoro-cli convert: dry run: %s would be converted, making %s and deleting "
                     "%s; %d failed, in %s\n",
                     files.c_str(), copies.c_str(), sources.c_str(), failed, time.c_str());
    } else {
        std::fprintf(stderr,
                     "kadoro-cli convert: %s converted, %s made, %s deleted, %d failed, in %s\n",
                     files.c_str(), copies.c_str(), sources.c_str(), failed, time.c_str());
    }
}

}  // namespace kadoro::cli
