// SPDX-License-Identifier: GPL-3.0-or-later
// Open-file limits with POSIX calls, and the open descriptors counted in /proc.
#include "platform/open_file_limit.h"

#include <dirent.h>
#include <sys/resource.h>

#include <memory>

namespace kadoro {

bool RaiseOpenFileLimit() {
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) return false;
    if (limit.rlim_cur == limit.rlim_max) return true;
    limit.rlim_cur = limit.rlim_max;
    return ::setrlimit(RLIMIT_NOFILE, &limit) == 0;
}

std::size_t CountOpenDescriptors() {
    // Standard input, output and error, and a few more, where /proc cannot be read.
    constexpr std::size_t kGuess = 16;
    std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir("/proc/self/fd"), &::closedir);
    if (!dir) return kGuess;
    std::size_t count = 0;
    while (const dirent* entry = ::readdir(dir.get())) {
        if (entry->d_name[0] != '.') ++count;
    }
    return count > 0 ? count - 1 : 0;  // not the listing's own descriptor
}

}  // namespace kadoro
