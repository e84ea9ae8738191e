// SPDX-License-Identifier: GPL-3.0-or-later
// Terminals with POSIX calls.
#include "cli/terminal.h"

#include <unistd.h>

namespace kadoro::cli {

bool IsTerminal(std::FILE* stream) {
    return ::isatty(::fileno(stream)) == 1;
}

}  // namespace kadoro::cli
