// SPDX-License-Identifier: GPL-3.0-or-later
// Whether a standard stream goes to a terminal, where a progress line redrawn in place belongs.
#pragma once

#include <cstdio>

namespace kadoro::cli {

bool IsTerminal(std::FILE* stream);

}  // namespace kadoro::cli
