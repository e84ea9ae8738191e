// SPDX-License-Identifier: GPL-3.0-or-later
// The search for a copy that already stands in the destination folder.
#include "convert/identical_copy.h"

#include "platform/file_operations.h"
#include "platform/path_text.h"

namespace kadoro {

std::optional<IdenticalCopy> FindIdenticalCopy(const std::string& sourcePath,
                                               std::string_view destinationFolder,
                                               std::string_view baseName, FileKind kind,
                                               PendingNames& pending,
                                               const ExpectedBytes* expected) {
    for (int counter = 0;; ++counter) {
        FreeName candidate;
        candidate.name = CandidateName(baseName, counter, kind);
        candidate.counter = counter;
        candidate.path = JoinFolderPath(destinationFolder, candidate.name);
        if (pending.IsReserved(candidate.path)) continue;
        if (pending.IsGone(candidate.path) || !PathExists(candidate.path)) return std::nullopt;
        if (pending.IsDeletionExpected(candidate.path) && pending.settleAll) {
            // Once the copies in flight are settled the names are what they will be; the walk
            // starts again from the base name.
            pending.settleAll();
            counter = -1;
            continue;
        }
        if (expected) {
            if (const auto copy = CompareFileWithBytes(candidate.path, expected->bytes)) {
                return IdenticalCopy{std::move(candidate), {expected->source, *copy}};
            }
        } else if (auto files = CompareFileBytes(sourcePath, candidate.path)) {
            return IdenticalCopy{std::move(candidate), *files};
        }
    }
}

}  // namespace kadoro
