// SPDX-License-Identifier: GPL-3.0-or-later
// Terminals on Windows: a console, not a file or a pipe.
#include "cli/terminal.h"

#include <io.h>

namespace kadoro::cli {

bool IsTerminal(std::FILE* stream) {
    return ::_isatty(::_fileno(stream)) != 0;
}

}  // namespace kadoro::cli
