// SPDX-License-Identifier: GPL-3.0-or-later
// A converter's failure line told in plain words for standard error, with the system's own reason
// where one can be had.
#pragma once

#include <string>
#include <system_error>

namespace kadoro::cli {

// Why the file at sourcePath failed, from the failure line its converter logged. copyFailure is
// the system's error where the run said why the copy failed; otherwise the system is asked again
// (can the file be opened, can destinationFolder be written).
std::string FailureReason(const std::string& line, const std::string& sourcePath,
                          const std::string& destinationFolder, std::error_code copyFailure = {});

// Why a source whose copy stands was not deleted.
std::string DeleteFailureReason(const std::string& sourcePath);

}  // namespace kadoro::cli
