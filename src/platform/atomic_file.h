// SPDX-License-Identifier: GPL-3.0-or-later
// Replacing a small file's content so that a crash leaves the old content or the new, never half.
#pragma once

#include <string>
#include <string_view>

namespace kadoro {

// Writes content to a temporary file beside path, flushes it, renames it over path and flushes
// the folder. False when any step fails: path is then untouched, or, when only the folder's
// flush failed, holds the new content that a power cut may still take back to the old.
bool WriteFileAtomically(const std::string& path, std::string_view content);

}  // namespace kadoro
