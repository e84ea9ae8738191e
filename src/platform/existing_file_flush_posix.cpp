// SPDX-License-Identifier: GPL-3.0-or-later
// Flushing a file that already stands under its name, and its folder, with POSIX calls.
#include "platform/existing_file_flush.h"

#include <fcntl.h>
#include <sys/stat.h>

#include "platform/durable_flush.h"
#include "platform/file_operations.h"
#include "platform/stat_identity.h"
#include "platform/unique_fd.h"

namespace kadoro {

bool MakeExistingFileDurable(const std::string& path, const FileIdentity& expected) {
    // A link would make durable the name of its target, not this name.
    const UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW));
    if (!fd) return false;
    struct stat status {};
    if (::fstat(fd.get(), &status) != 0 || !S_ISREG(status.st_mode) ||
        IdentityOf(status) != expected) {
        return false;
    }
    return FlushFileData(fd.get()) && FlushFolder(FolderOf(path));
}

}  // namespace kadoro
