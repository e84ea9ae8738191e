// SPDX-License-Identifier: GPL-3.0-or-later
// Copies an image file with only its data regions, so that its holes stay holes.
#pragma once

#include <string>

namespace kadoro::crash {

// Replaces to with a copy of from; throws std::runtime_error on failure.
void CopySparseFile(const std::string& from, const std::string& to);

}  // namespace kadoro::crash
