// SPDX-License-Identifier: GPL-3.0-or-later
// kadoro-cli restore: the original .J6I file back out of a JPEG file exported from it.
#pragma once

#include <string>
#include <vector>

namespace kadoro::cli {

inline constexpr const char* kRestoreUsage = "kadoro-cli restore FILE.jpg DEST_FOLDER";

// Arguments after the subcommand's name. Writes the original under its own name (or the next
// free numbered name) into DEST_FOLDER, durably, never over an existing file, and prints its
// name. Returns 0, 1 when it could not be written, 65 when FILE holds no intact original, 66
// when FILE cannot be read, or 64.
int RunRestoreCommand(const std::vector<std::string>& arguments);

}  // namespace kadoro::cli
