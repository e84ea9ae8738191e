// SPDX-License-Identifier: GPL-3.0-or-later
// Planning a conversion run: the selected files, each photograph once.
#include "convert/run_plan.h"

#include <set>
#include <utility>

#include "platform/file_reading.h"
#include "platform/path_text.h"
#include "readers/camera_file_kinds.h"
#include "readers/rel_index.h"

namespace kadoro {
namespace {

// The images the index's walk reaches, as (folder, upper-cased file name): the index converter
// finds its images in the folder without regard to letter case.
void AddListedImages(const std::string& folder, const std::string& indexName,
                     std::set<std::pair<std::string, std::string>>& listed) {
    const FilePrefix block = ReadFilePrefix(JoinFolderPath(folder, indexName), kRelBlockSize);
    if (block.status != FilePrefix::Status::Read) return;
    RelWalkCallbacks callbacks;
    callbacks.image = [&](const RelListedImage& image) {
        listed.emplace(folder, AsciiUpper(image.name + ".j6i"));
        return RelVisit::Continue;
    };
    WalkRelIndex(block.bytes, callbacks);
}

}  // namespace

const std::string& EntryFolder(const RunRequest& request, const FileListEntry& entry) {
    return entry.folder.empty() ? request.sourceFolder : entry.folder;
}

std::vector<PlannedFile> PlanRun(const RunRequest& request) {
    std::set<std::pair<std::string, std::string>> listed;
    for (const FileListEntry& entry : request.files) {
        if (entry.selected && CameraFileKindOf(entry.name) == CameraFileKind::RelIndex) {
            AddListedImages(EntryFolder(request, entry), entry.name, listed);
        }
    }
    std::vector<PlannedFile> plan;
    for (const FileListEntry& entry : request.files) {
        if (!entry.selected) continue;
        const std::string& folder = EntryFolder(request, entry);
        if (CameraFileKindOf(entry.name) == CameraFileKind::J6iImage &&
            listed.contains({folder, AsciiUpper(entry.name)})) {
            continue;
        }
        plan.push_back({folder, entry.name});
    }
    return plan;
}

}  // namespace kadoro
