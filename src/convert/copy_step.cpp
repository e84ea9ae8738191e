// SPDX-License-Identifier: GPL-3.0-or-later
// Copying a converted file under its new name.
#include "convert/copy_step.h"

#include "common/format_text.h"
#include "common/system_texts.h"
#include "convert/identical_copy.h"
#include "platform/existing_file_flush.h"
#include "platform/file_operations.h"
#include "platform/path_text.h"

namespace kadoro {
namespace {

// In a preview, the deletion of a source whose copy would be in place: its lines, and from then
// on the source counts as gone. A read-only source, whose deletion the run is sure to refuse,
// stays.
CopyStepResult PreviewDeletion(ConversionContext& context, const CopyStepRequest& request) {
    if (!context.options.deleteSource) return CopyStepResult::Done;
    context.log.AppendLine(FormatText(texts::kDeleted, request.sourcePath.c_str()));
    if (IsReadOnlyFile(request.sourcePath)) {
        context.log.AppendLine(texts::kDeleteFailed);
        return CopyStepResult::DeleteFailed;
    }
    context.pendingNames.MarkGone(request.sourcePath);
    if (IsSameFolder(request.sourceFolder, request.destinationFolder)) {
        context.pendingNames.MarkGone(
            JoinFolderPath(request.destinationFolder, FileNamePart(request.sourcePath)));
        // A name below where the searches ended is free again.
        context.freeNames.Forget();
    }
    return CopyStepResult::Done;
}

// A preview's copy writes the lines a successful copy would write and takes its name for the
// rest of the preview.
CopyStepResult PreviewCopy(ConversionContext& context, const CopyStepRequest& request,
                           const FreeName& target) {
    context.log.AppendLine(FormatText(texts::kNewName, target.name.c_str()));
    context.pendingNames.Reserve(target.path);
    return PreviewDeletion(context, request);
}

// The source's bytes already stand under existing's name: it counts as copied there. Its lines
// are those of a copy into that name. With deletion, the source goes only once that copy is
// durable, and only while it is still the file that was compared.
CopyStepResult KeepIdenticalCopy(ConversionContext& context, const CopyStepRequest& request,
                                 const IdenticalCopy& existing) {
    if (context.options.dryRun) {
        context.log.AppendLine(FormatText(texts::kNewName, existing.name.name.c_str()));
        return PreviewDeletion(context, request);
    }
    if (!context.options.deleteSource) {
        context.log.AppendLine(FormatText(texts::kNewName, existing.name.name.c_str()));
        return CopyStepResult::Done;
    }
    // The copies before it settle first: one that fails ends the entry (a .REL index), and a
    // walk one by one would never have reached this source to delete it.
    context.SettleCopies(true);
    if (context.log.EntryStopped()) return CopyStepResult::CopyFailed;

    context.log.AppendLine(FormatText(texts::kNewName, existing.name.name.c_str()));
    if (!MakeExistingFileDurable(existing.name.path, existing.files.second)) {
        context.log.AppendLine(request.copyErrorLine);
        return CopyStepResult::CopyFailed;
    }
    context.log.AppendLine(FormatText(texts::kDeleted, request.sourcePath.c_str()));
    if (DeleteFileChecked(request.sourcePath, &existing.files.first) != DeleteOutcome::Deleted) {
        context.log.AppendLine(texts::kDeleteFailed);
        return CopyStepResult::DeleteFailed;
    }
    // A source in the destination folder leaves a free name behind.
    if (IsSameFolder(request.sourceFolder, request.destinationFolder)) context.freeNames.Forget();
    return CopyStepResult::Done;
}

// Stages the source's bytes, or the file built from them; a built file must read back as itself
// and pass its own check before it counts as staged.
StageResult StageFor(const DestinationFolder& folder, const CopyStepRequest& request,
                     const std::string& targetName, StagedCopy& staged) {
    if (!request.built) return folder.Stage(request.sourcePath, targetName, staged);
    const BuiltFile& built = *request.built;
    const StageResult result =
        folder.StageBuilt(built.bytes, request.sourcePath, built.builtFrom, targetName, staged);
    if (result != StageResult::Staged) return result;
    if (!folder.ReadsBackAs(staged, built.bytes)) {
        folder.Discard(staged);
        return StageResult::Failed;
    }
    return StageResult::Staged;
}

}  // namespace

CopyStepResult CopyToFreeName(ConversionContext& context, const CopyStepRequest& request) {
    if (context.options.skipIdentical) {
        std::optional<ExpectedBytes> expected;
        if (request.built) expected = ExpectedBytes{request.built->bytes, request.built->builtFrom};
        if (const auto existing = FindIdenticalCopy(
                request.sourcePath, request.destinationFolder, request.baseName, request.kind,
                context.pendingNames, expected ? &*expected : nullptr)) {
            return KeepIdenticalCopy(context, request, *existing);
        }
    }
    const FreeName target = FindFreeName(request.destinationFolder, request.baseName, request.kind,
                                         &context.freeNames, &context.pendingNames);
    if (context.options.dryRun) return PreviewCopy(context, request, target);

    StagedForCommit copy;
    copy.folder = context.DestinationFor(request.destinationFolder);
    StageResult staging = StageResult::Failed;
    if (copy.folder) {
        staging = StageFor(*copy.folder, request, target.name, copy.staged);
        if (staging == StageResult::OutOfDescriptors) {
            // Every staged copy holds a descriptor: committing them gives them back.
            context.SettleCopies(true);
            staging = StageFor(*copy.folder, request, target.name, copy.staged);
        }
    }
    if (staging != StageResult::Staged) {
        if (context.reportFailure && copy.staged.failure()) {
            context.reportFailure(request.sourcePath, copy.staged.failure());
        }
        context.log.AppendLine(FormatText(texts::kNewName, target.name.c_str()));
        context.log.AppendLine(request.copyErrorLine);
        return CopyStepResult::CopyFailed;
    }

    // "新名[...]" is written when the copy settles, with the name it got in the end.
    copy.lines.newName = target.name;
    copy.baseName = request.baseName;
    copy.kind = request.kind;
    copy.counter = target.counter;
    copy.targetPath = target.path;
    copy.targetName = target.name;
    copy.sourcePath = request.sourcePath;
    copy.lines.copyErrorLine = request.copyErrorLine;
    if (context.options.deleteSource) {
        copy.lines.deletedLine = FormatText(texts::kDeleted, request.sourcePath.c_str());
        if (IsSameFolder(request.sourceFolder, request.destinationFolder)) {
            copy.sourceNameInDestination =
                JoinFolderPath(request.destinationFolder, FileNamePart(request.sourcePath));
        }
    }
    const auto settlement = context.Commit(std::move(copy));
    if (!settlement) return CopyStepResult::Done;
    switch (*settlement) {
        case CopySettlement::Committed:
            return CopyStepResult::Done;
        case CopySettlement::DeleteFailed:
            return CopyStepResult::DeleteFailed;
        case CopySettlement::CopyFailed:
        case CopySettlement::Withdrawn:
            break;
    }
    return CopyStepResult::CopyFailed;
}

}  // namespace kadoro
