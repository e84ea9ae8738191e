// SPDX-License-Identifier: GPL-3.0-or-later
// kadoro-cli convert's reasons, progress, summary and JSON records.
#include "cli/run_report.h"

#include <cstdio>
#include <optional>
#include <set>
#include <string_view>
#include <utility>

#include "cli/terminal.h"
#include "common/cp932_decoding.h"
#include "common/format_text.h"
#include "common/json_text.h"
#include "common/system_texts.h"
#include "platform/file_facts.h"
#include "platform/file_operations.h"
#include "platform/path_text.h"
#include "readers/camera_file_kinds.h"

namespace kadoro::cli {
namespace {

// The part of a log format before its "%s".
std::string_view FormatPrefix(std::string_view format) {
    return format.substr(0, format.find("%s"));
}

// The text between a format's prefix and suffix, when line is written by it.
std::optional<std::string> FormatArgument(const std::string& line, std::string_view format) {
    const std::size_t at = format.find("%s");
    const std::string_view prefix = format.substr(0, at), suffix = format.substr(at + 2);
    if (line.size() < prefix.size() + suffix.size() || !line.starts_with(prefix) ||
        !line.ends_with(suffix)) {
        return std::nullopt;
    }
    return line.substr(prefix.size(), line.size() - prefix.size() - suffix.size());
}

std::string WithSystemReason(const std::string& what, std::error_code error) {
    return error ? what + ": " + error.message() : what;
}

// A converter's failure line in plain words, with the system's own reason where it can tell one:
// copyFailure, where the run said why the copy failed, else what the system says when asked
// again.
std::string ReasonOf(const std::string& line, const std::string& sourcePath,
                     const std::string& destinationFolder, std::error_code copyFailure = {}) {
    const std::string name(FileNamePart(sourcePath));
    if (line == texts::kJ6iCannotOpen || line == texts::kJpegCannotOpen ||
        line == FormatText(texts::kRelCannotOpen, name.c_str())) {
        return WithSystemReason("cannot be opened", OpeningForReadingError(sourcePath));
    }
    if (line == texts::kJ6iReadError || line == FormatText(texts::kRelReadError, name.c_str())) {
        return "cannot be read whole: it is too short, or the disk gave an error";
    }
    if (line == texts::kJ6iCopyError || line == texts::kJpegCopyError) {
        return WithSystemReason(
            "the copy could not be made",
            copyFailure ? copyFailure : WritingIntoFolderError(destinationFolder));
    }
    if (line == texts::kNotJ6i) return "is no .J6I image (its header is not one)";
    if (line.starts_with(FormatPrefix(texts::kJpegFormatDiffers))) return "is no JPEG image";
    if (line.starts_with(FormatPrefix(texts::kJ6iNoPicture))) {
        return "holds no JPEG picture to export";
    }
    if (line == texts::kNoScheme) return "no naming scheme is chosen";
    if (line == FormatText(texts::kNotRel, name.c_str())) return "is no .REL index";
    if (line == FormatText(texts::kRelTruncated, name.c_str())) {
        return "the index is cut short: it has no end marker";
    }
    if (line == FormatText(texts::kRelUnsafeName, name.c_str())) {
        return "the index names an image by something other than a plain file name";
    }
    return "failed";
}

std::string DeleteReason(const std::string& sourcePath) {
    if (IsReadOnlyFile(sourcePath))
        return "its copy is made, but the source is read-only and stays";
    return "its copy is made, but the source stays: it changed after it was copied, or could not "
           "be deleted";
}

const char* KindText(const std::optional<CameraFileKind>& kind) {
    if (!kind) return "";
    switch (*kind) {
        case CameraFileKind::J6iImage:
            return "J6I";
        case CameraFileKind::Jpeg:
            return "JPEG";
        case CameraFileKind::RelIndex:
            return "REL";
    }
    return "";
}

// "key":"text", and, where text is no UTF-8, "key_bytes":"<hex>" with its exact bytes.
void AddText(std::string& json, const char* key, const std::string& text) {
    json += std::string(",\"") + key + "\":" + JsonString(text);
    if (!IsValidUtf8(text))
        json += std::string(",\"") + key + "_bytes\":\"" + HexBytes(text) + "\"";
}

void AddOptionalText(std::string& json, const char* key, const std::string& text) {
    if (text.empty()) {
        json += std::string(",\"") + key + "\":null";
    } else {
        AddText(json, key, text);
    }
}

std::string Bytes(std::uint64_t bytes) {
    char text[32];
    if (bytes < 1024 * 1024) {
        std::snprintf(text, sizeof text, "%.0f kB", static_cast<double>(bytes) / 1024);
    } else {
        std::snprintf(text, sizeof text, "%.1f MB", static_cast<double>(bytes) / (1024 * 1024));
    }
    return text;
}

std::string Duration(double seconds) {
    char text[32];
    if (seconds < 60) {
        std::snprintf(text, sizeof text, "%.1f s", seconds);
    } else {
        const auto whole = static_cast<long long>(seconds + 0.5);
        std::snprintf(text, sizeof text, "%lld:%02lld", whole / 60, whole % 60);
    }
    return text;
}

// "1 file", "2 files".
std::string Counted(int count, const std::string& one, const std::string& more = {}) {
    return std::to_string(count) + " " + (count == 1 ? one : more.empty() ? one + "s" : more);
}

double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

std::uint64_t SizeOf(const std::string& path) {
    const auto facts = ExamineFile(path);
    return facts && facts->size > 0 ? static_cast<std::uint64_t>(facts->size) : 0;
}

}  // namespace

std::string FormatJsonRecord(const FileRecord& record, bool dryRun) {
    std::string json = "{\"source\":" + JsonString(record.sourcePath);
    if (!IsValidUtf8(record.sourcePath)) {
        json += ",\"source_bytes\":\"" + HexBytes(record.sourcePath) + "\"";
    }
    AddOptionalText(json, "kind", record.kind);
    if (!record.indexPath.empty()) AddText(json, "index", record.indexPath);
    AddOptionalText(json, "new_name", record.newName);
    AddOptionalText(json, "destination", record.destinationPath);
    json += std::string(",\"source_deleted\":") + (record.sourceDeleted ? "true" : "false");
    json += ",\"result\":" + JsonString(record.result);
    AddOptionalText(json, "reason", record.reason);
    if (dryRun) json += ",\"dry_run\":true";
    json += "}";
    return json;
}

RunReport::RunReport(PrintingLogSink& out, const RunRequest& request, ReportOptions options)
    : out_(out),
      request_(request),
      options_(options),
      logOnTerminal_(options.progress && IsTerminal(stdout)) {
    if (!options_.progress) return;
    // An index's images are left out of the plan; their bytes count with the index that copies
    // them, the first of their folder.
    const std::vector<PlannedFile> plan = PlanRun(request);
    std::set<std::pair<std::string, std::string>> planned;
    for (const PlannedFile& file : plan)
        planned.emplace(file.folder, file.name);
    sizes_.reserve(plan.size());
    std::set<std::string> indexedFolders;
    for (const PlannedFile& file : plan) {
        std::uint64_t size = SizeOf(JoinFolderPath(file.folder, file.name));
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
        sizes_.push_back(size);
        totalBytes_ += size;
    }
    fileCount_ = plan.size();
}

void RunReport::AppendLine(const std::string& line) {
    lines_.push_back(line);
    if (!options_.json) out_.AppendLine(line);
}

void RunReport::ScrollToEnd() {
    if (options_.json) return;
    // Where the log and the progress line share the terminal, the log's lines go out on a clean
    // line.
    if (logOnTerminal_) ClearProgress();
    out_.ScrollToEnd();
}

// Applies one of an image's log lines (after its "旧名[...]" line) to its record.
void RunReport::ApplyLine(FileRecord& record, const std::string& line) {
    const std::string& destinationFolder = request_.destinationFolder;
    if (const auto name = FormatArgument(line, texts::kNewName)) {
        record.newName = *name;
        record.destinationPath = JoinFolderPath(destinationFolder, *name);
        if (record.result.empty()) record.result = "converted";
    } else if (FormatArgument(line, texts::kDeleted)) {
        record.sourceDeleted = true;
    } else if (line == texts::kDeleteFailed) {
        record.sourceDeleted = false;
        record.result = "failed";
        record.reason = DeleteReason(record.sourcePath);
    } else {
        std::error_code copyFailure;
        // A copy that failed leaves no file under its new name.
        if (line == texts::kJ6iCopyError || line == texts::kJpegCopyError) {
            record.destinationPath.clear();
            if (const auto noted = copyFailures_.find(record.sourcePath);
                noted != copyFailures_.end()) {
                copyFailure = noted->second;
                copyFailures_.erase(noted);
            }
        }
        record.result = "failed";
        record.reason = ReasonOf(line, record.sourcePath, destinationFolder, copyFailure);
    }
}

void RunReport::CopyFailure(const std::string& sourcePath, std::error_code error) {
    copyFailures_[sourcePath] = error;
}

void RunReport::FileStarted(const FileProgress& progress) {
    filesDone_ = progress.number - 1;
    fileCount_ = progress.count;
    DrawProgress();
}

void RunReport::FileFinished(const FileProgress& progress, const FileResult& result) {
    const std::string sourcePath = JoinFolderPath(progress.folder, progress.name);
    const std::optional<CameraFileKind> kind = CameraFileKindOf(progress.name);
    const std::string& destination = request_.destinationFolder;
    // The lines after the file's name line.
    const std::vector<std::string> lines(lines_.size() > 1 ? lines_.begin() + 1 : lines_.end(),
                                         lines_.end());
    lines_.clear();

    FileRecord own{sourcePath, KindText(kind), {}, {}, {}, false, {}, {}};
    if (kind == CameraFileKind::RelIndex) {
        // The index's own failure lines name the index; every other line after an image's
        // "旧名[...]" is that image's.
        const char* const name = progress.name.c_str();
        const std::set<std::string> indexLines = {
            FormatText(texts::kRelCannotOpen, name), FormatText(texts::kRelReadError, name),
            FormatText(texts::kNotRel, name), FormatText(texts::kRelTruncated, name),
            FormatText(texts::kRelUnsafeName, name)};
        std::optional<FileRecord> image;
        for (const std::string& line : lines) {
            if (const auto imageName = FormatArgument(line, texts::kJ6iOldName)) {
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
                own.reason = ReasonOf(line, sourcePath, destination);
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
                own.reason = "a listed image failed, so the images after it were not converted";
            }
        }
    } else if (kind) {
        for (const std::string& line : lines) {
            if (!FormatArgument(line, texts::kJ6iOldName) &&
                !FormatArgument(line, texts::kJpegOldName)) {
                ApplyLine(own, line);
            }
        }
        if (own.result.empty()) own.result = "failed";
    } else {
        own.result = "not_converted";
        own.reason = "no camera file";
    }
    Record(own);
    if (options_.json) out_.ScrollToEnd();

    if (progress.number - 1 < sizes_.size()) doneBytes_ += sizes_[progress.number - 1];
    filesDone_ = progress.number;
    DrawProgress();
}

void RunReport::Record(const FileRecord& record) {
    // A copy whose source could not be deleted stands all the same.
    if (!record.destinationPath.empty()) ++copies_;
    if (record.sourceDeleted) ++deleted_;
    if (options_.json) out_.AppendLine(FormatJsonRecord(record, request_.options.dryRun));
    if (record.result == "failed") {
        ClearProgress();
        std::fprintf(stderr, "kadoro-cli convert: %s: %s\n", record.sourcePath.c_str(),
                     record.reason.c_str());
    }
}

void RunReport::DrawProgress() {
    if (!options_.progress || progressEnded_) return;
    const auto now = std::chrono::steady_clock::now();
    // Short runs show none; a long one is redrawn a few times a second.
    if (now - start_ < std::chrono::seconds(1) || now - drawnAt_ < std::chrono::milliseconds(250)) {
        return;
    }
    drawnAt_ = now;
    const double elapsed = SecondsSince(start_);
    const double rate = elapsed > 0 ? static_cast<double>(doneBytes_) / elapsed : 0;
    std::string text = std::to_string(filesDone_) + "/" + std::to_string(fileCount_) + " files, " +
                       Bytes(doneBytes_) + " of " + Bytes(totalBytes_) + ", " +
                       Bytes(static_cast<std::uint64_t>(rate)) + "/s";
    if (rate > 0 && totalBytes_ > doneBytes_) {
        text += ", " + Duration(static_cast<double>(totalBytes_ - doneBytes_) / rate) + " left";
    }
    const std::size_t width = text.size();
    if (text.size() < drawnWidth_) text.append(drawnWidth_ - text.size(), ' ');
    std::fprintf(stderr, "\r%s", text.c_str());
    std::fflush(stderr);
    drawnWidth_ = width;
}

void RunReport::ClearProgress() {
    if (drawnWidth_ == 0) return;
    std::fprintf(stderr, "\r%s\r", std::string(drawnWidth_, ' ').c_str());
    std::fflush(stderr);
    drawnWidth_ = 0;
}

void RunReport::EndProgress() {
    ClearProgress();
    progressEnded_ = true;
}

void RunReport::PrintSummary(const RunSummary& summary, int failuresBefore) {
    if (options_.quiet) return;
    const int failed = summary.failed + failuresBefore;
    const std::string time = Duration(SecondsSince(start_));
    const std::string files = Counted(summary.converted, "file");
    const std::string copies = Counted(copies_, "copy", "copies");
    const std::string sources = Counted(deleted_, "source");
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
