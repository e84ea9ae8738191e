// SPDX-License-Identifier: GPL-3.0-or-later
// A single copy outside a run: staged in the destination folder, it gets its name only when
// complete and on disk.
#include "platform/file_operations.h"

#include <array>

#include "platform/path_text.h"
#include "platform/staged_copy.h"

namespace kadoro {

CopyOutcome CopyFileNoOverwrite(const std::string& source, const std::string& target,
                                FileIdentity* copiedSource) {
    auto folder = DestinationFolder::Open(FolderOf(target));
    if (!folder) return CopyOutcome::Failed;
    const std::string name(FileNamePart(target));
    if (PathExists(target)) return CopyOutcome::TargetExists;

    StagedCopy copy;
    switch (folder->Stage(source, name, copy)) {
        case StageResult::Staged:
            break;
        case StageResult::SourceChanged:
        case StageResult::OutOfDescriptors:
        case StageResult::Failed:
            return CopyOutcome::Failed;
    }
    const std::array<StagedCopy*, 1> copies = {&copy};
    if (!folder->MakeDurable(copies) || !folder->ConfirmWrittenBack(copy)) {
        folder->Discard(copy);
        return CopyOutcome::Failed;
    }
    switch (folder->Place(copy, name)) {
        case PlaceResult::Placed:
            break;
        case PlaceResult::TargetExists:
            folder->Discard(copy);
            return CopyOutcome::TargetExists;
        case PlaceResult::Failed:
            folder->Discard(copy);
            return CopyOutcome::Failed;
    }
    if (!folder->MakePlacementDurable(copies)) {
        // The name may not survive a crash; the caller must not treat the copy as safe.
        folder->Remove(name);
        return CopyOutcome::Failed;
    }
    if (copiedSource) *copiedSource = copy.source();
    return CopyOutcome::Copied;
}

}  // namespace kadoro
