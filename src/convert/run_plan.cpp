// SPDX-License-Identifier: GPL-3.0-or-later
// Planning a conversion run: the selected files, each photograph once.
#include "convert/run_plan.h"

#include <map>
#include <set>
#include <utility>

#include "platform/file_reading.h"
#include "platform/folder_entry_names.h"
#include "platform/path_text.h"
#include "readers/camera_file_kinds.h"
#include "readers/rel_index.h"

namespace kadoro {
namespace {

// The images the index's walk reaches, as (folder, file name), each found in the folder as the
// index converter finds it: by its listed name without regard to letter case.
void AddListedImages(const std::string& folder, const std::string& indexName,
                     std::map<std::string, FolderEntryNames>& folderNames,
                     std::set<std::pair<std::string, std::string>>& listed) {
    const FilePrefix block = ReadFilePrefix(JoinFolderPath(folder, indexName), kRelBlockSize);
    if (block.status != FilePrefix::Status::Read) return;
    auto names = folderNames.find(folder);
    if (names == folderNames.end()) names = folderNames.emplace(folder, folder).first;
    RelWalkCallbacks callbacks;
    callbacks.image = [&](const RelListedImage& image) {
        if (const auto found = names->second.FindIgnoringCase(image.name + ".j6i")) {
            listed.emplace(folder, *found);
        }
        return RelVisit::Continue;
    };
    WalkRelIndex(block.bytes, callbacks);
}

}  // namespace

const std::string& EntryFolder(const RunRequest& request, const FileListEntry& entry) {
    return entry.folder.empty() ? request.sourceFolder : entry.folder;
}

std::vector<PlannedFile> PlanRun(const RunRequest& request) {
    std::map<std::string, FolderEntryNames> folderNames;
    std::set<std::pair<std::string, std::string>> listed;
    for (const FileListEntry& entry : request.files) {
        if (entry.selected && CameraFileKindOf(entry.name) == CameraFileKind::RelIndex) {
            AddListedImages(EntryFolder(request, entry), entry.name, folderNames, listed);
        }
    }
    std::vector<PlannedFile> plan;
    for (const FileListEntry& entry : request.files) {
        if (!entry.selected) continue;
        const std::string& folder = EntryFolder(request, entry);
        if (CameraFileKindOf(entry.name) == CameraFileKind::J6iImage &&
            listed.contains({folder, entry.name})) {
            continue;
        }
        plan.push_back({folder, entry.name});
    }
    return plan;
}

}  // namespace kadoro
