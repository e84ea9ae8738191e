// SPDX-License-Identifier: GPL-3.0-or-later
// Windows: walking a folder's entries with FindFirstFileExW, names in UTF-8.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <system_error>

namespace kadoro {

struct FolderSearchEntry {
    std::string name;
    std::uint32_t attributes = 0;  // FILE_ATTRIBUTE_* bits
};

// Calls visit for every entry of folder but "." and "..". The error of a folder that cannot be
// opened or read to its end; none for a folder with no entries.
std::error_code SearchFolder(const std::string& folder,
                             const std::function<void(const FolderSearchEntry&)>& visit);

// Whether name matches the wildcard pattern ("*" any run of characters, "?" one), ASCII letters
// compared without regard to case.
bool MatchesWildcard(std::string_view pattern, std::string_view name);

}  // namespace kadoro
