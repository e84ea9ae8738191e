// SPDX-License-Identifier: GPL-3.0-or-later
// The conversion run driver and its file-type table.
#include "convert/run_driver.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

#include "convert/export_preparer.h"
#include "convert/j6i_converter.h"
#include "convert/jpeg_converter.h"
#include "convert/rel_converter.h"
#include "platform/path_text.h"
#include "platform/read_ahead.h"
#include "platform/staged_copy.h"
#include "readers/camera_file_kinds.h"

namespace kadoro {
namespace {

FileResult ResultOf(J6iConvertResult result) {
    return {result == J6iConvertResult::Converted ? FileOutcome::Converted : FileOutcome::Failed,
            HistoricCode(result)};
}

FileResult ResultOf(JpegConvertResult result) {
    return {result == JpegConvertResult::Converted ? FileOutcome::Converted : FileOutcome::Failed,
            HistoricCode(result)};
}

FileResult ResultOf(RelConvertResult result) {
    FileOutcome outcome = FileOutcome::Failed;
    if (result == RelConvertResult::Finished) outcome = FileOutcome::Converted;
    if (result == RelConvertResult::Stopped) outcome = FileOutcome::Stopped;
    return {outcome, HistoricCode(result)};
}

using Converter = FileResult (*)(ConversionContext&, const std::string& sourceFolder,
                                 const std::string& fileName, const std::string& destinationFolder);

// How a run converts one kind of camera file.
struct FileType {
    Converter convert;
    // What the file's result becomes when one of its copies fails as its group commits.
    FileResult copyFailed;
    FileResult deleteFailed;
};

FileResult ConvertSelectedJ6iFile(ConversionContext& context, const std::string& sourceFolder,
                                  const std::string& fileName,
                                  const std::string& destinationFolder) {
    return ResultOf(ConvertJ6iFile(context, sourceFolder, fileName, destinationFolder, -1, -1));
}

FileResult ConvertSelectedRelFile(ConversionContext& context, const std::string& sourceFolder,
                                  const std::string& fileName,
                                  const std::string& destinationFolder) {
    return ResultOf(ConvertRelFile(context, sourceFolder, fileName, destinationFolder));
}

FileResult ConvertSelectedJpegFile(ConversionContext& context, const std::string& sourceFolder,
                                   const std::string& fileName,
                                   const std::string& destinationFolder) {
    return ResultOf(ConvertJpegFile(context, sourceFolder, fileName, destinationFolder));
}

const FileType kRelType{&ConvertSelectedRelFile, ResultOf(RelConvertResult::ImageFailed),
                        ResultOf(RelConvertResult::ImageFailed)};
const FileType kJ6iType{&ConvertSelectedJ6iFile, ResultOf(J6iConvertResult::CopyFailed),
                        ResultOf(J6iConvertResult::DeleteFailed)};
const FileType kJpegType{&ConvertSelectedJpegFile, ResultOf(JpegConvertResult::CopyFailed),
                         ResultOf(JpegConvertResult::DeleteFailed)};

// The converter of a camera file; nothing for any other file.
const FileType* FindFileType(const std::string& fileName) {
    const std::optional<CameraFileKind> kind = CameraFileKindOf(fileName);
    if (!kind) return nullptr;
    switch (*kind) {
        case CameraFileKind::RelIndex:
            return &kRelType;
        case CameraFileKind::J6iImage:
            return &kJ6iType;
        case CameraFileKind::Jpeg:
            return &kJpegType;
    }
    return nullptr;
}

// Asks for the images a few files ahead of the copier to be read in, so that the disk always
// has the next reads queued while the current file is copied: between one and two batches ahead,
// each batch handed on at once.
class SourceReadAhead {
public:
    SourceReadAhead(const RunRequest& request, const std::vector<PlannedFile>& plan,
                    const DestinationFolder* destination, ExportPreparer* exports)
        : plan_(plan),
          exports_(exports),
          // Where the copies share the sources' blocks, and in a preview, which copies nothing,
          // only what the readers read is read.
          bytes_(request.options.dryRun ||
                         (destination && CopiesShareBlocks(request.sourceFolder, *destination))
                     ? kReaderBytes
                     : kWholeFile) {}

    void AdviseAhead(std::size_t number) {
        constexpr std::size_t kBatch = 16;
        if (next_ >= number + kBatch) return;
        while (next_ < number + 2 * kBatch && next_ < plan_.size()) {
            const PlannedFile& file = plan_[next_++];
            const std::optional<CameraFileKind> kind = CameraFileKindOf(file.name);
            if (kind && RowOf(*kind).runReadsWhole) {
                readAhead_.Add(JoinFolderPath(file.folder, file.name), bytes_);
            }
            if (exports_ && kind == CameraFileKind::J6iImage) {
                exports_->Add(JoinFolderPath(file.folder, file.name), file.name);
            }
        }
        readAhead_.Submit();
    }

private:
    // Enough for a .J6I header and a .JPG camera text block.
    static constexpr std::uint64_t kReaderBytes = 64 * 1024;

    const std::vector<PlannedFile>& plan_;
    ExportPreparer* const exports_;  // builds the exports of the .J6I files ahead, if any
    const std::uint64_t bytes_;
    ReadAhead readAhead_;
    std::size_t next_ = 0;
};

void Count(RunSummary& summary, const FileResult& result) {
    switch (result.outcome) {
        case FileOutcome::Converted:
            ++summary.converted;
            break;
        case FileOutcome::Failed:
            ++summary.failed;
            break;
        case FileOutcome::NotConverted:
            break;
        case FileOutcome::Stopped:
            return;
    }
    ++summary.finished;
}

}  // namespace

RunSummary RunConversion(const RunRequest& request, LogSink& log, RunObserver* observer,
                         std::stop_token stop) {
    RunSummary summary;
    const std::vector<PlannedFile> plan = PlanRun(request);
    summary.selected = plan.size();
    log.Clear();
    {
        // Its end commits every copy still staged and writes the last lines. A preview stages
        // nothing and leaves the destination folder unopened: opening it clears stale temporaries.
        const bool preview = request.options.dryRun;
        std::optional<ExportPreparer> exportsAhead;
        ConversionContext context(log, request.options,
                                  preview ? CommitPace::EachCopy : CommitPace::Grouped, stop);
        if (observer) {
            context.reportFailure = [observer](const std::string& sourcePath,
                                               std::error_code error) {
                observer->CopyFailure(sourcePath, error);
            };
        }
        const DestinationFolder* destination =
            preview ? nullptr : context.DestinationFor(request.destinationFolder).get();
        // Exports are built on a thread of their own while the run writes the ones before, where
        // the destination is a local file system of the trusted kind. Behind FUSE, fusefat hands a
        // read made while it writes another file stale bytes; the export's checks then refuse
        // the file, but it should not have been refused.
        if (request.options.toJpeg && destination &&
            destination->flushScope() == FlushScope::WholeFileSystem) {
            exportsAhead.emplace();
            context.exportsAhead = &*exportsAhead;
        }
        SourceReadAhead readAhead(request, plan, destination, context.exportsAhead);
        std::size_t number = 0;
        for (const PlannedFile& entry : plan) {
            if (stop.stop_requested()) {
                summary.stopped = true;
                break;
            }
            const FileProgress progress{++number, summary.selected, entry.name, entry.folder};
            readAhead.AdviseAhead(number);
            if (observer) observer->FileStarted(progress);

            context.log.BeginEntry();
            context.log.AppendLine(entry.name);
            summary.lastExt = UpperCasedExtension(entry.name);
            const FileType* type = FindFileType(entry.name);
            const FileResult provisional =
                type ? type->convert(context, entry.folder, entry.name, request.destinationFolder)
                     : FileResult{};
            context.log.ScrollToEnd();
            context.log.EndEntry([&summary, observer, progress, provisional,
                                  type](std::optional<CopySettlement> failure) {
                FileResult result = provisional;
                if (failure && type) {
                    result = *failure == CopySettlement::DeleteFailed ? type->deleteFailed
                                                                      : type->copyFailed;
                }
                Count(summary, result);
                if (observer) observer->FileFinished(progress, result);
            });
            if (provisional.outcome == FileOutcome::Stopped) summary.stopped = true;
            context.SettleCopies(false);
        }
    }
    summary.fileListNeedsReread =
        !request.options.dryRun &&
        (request.options.deleteSource || request.destinationFolder == request.sourceFolder);
    return summary;
}

}  // namespace kadoro
