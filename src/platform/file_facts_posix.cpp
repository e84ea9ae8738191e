// SPDX-License-Identifier: GPL-3.0-or-later
// Examining a file with POSIX calls.
#include "platform/file_facts.h"

#include <sys/stat.h>

#include "platform/file_opening.h"

namespace kadoro {

std::optional<FileFacts> ExamineFile(const std::string& path) {
    const UniqueFd fd = OpenForReading(path);
    if (!fd) return std::nullopt;
    struct stat status {};
    // fstat looks at the descriptor that was opened, so the file checked is the one opened, not
    // whatever the path names later.
    if (::fstat(fd.get(), &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
    FileFacts facts;
    facts.size = static_cast<std::int64_t>(status.st_size);
    // Only whole seconds are kept; the nanoseconds of st_mtim are dropped.
    const std::time_t seconds = status.st_mtim.tv_sec;
    if (::localtime_r(&seconds, &facts.lastWriteLocal) == nullptr) return std::nullopt;
    return facts;
}

}  // namespace kadoro
