// SPDX-License-Identifier: GPL-3.0-or-later
// A file mask of the folder listings: patterns such as "*.JPG;*.J6I", split at the semicolons.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kadoro {

// The mask's patterns in order; empty patterns are left out.
std::vector<std::string> SplitFileMask(std::string_view mask);

}  // namespace kadoro
