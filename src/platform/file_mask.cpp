// SPDX-License-Identifier: GPL-3.0-or-later
// Splitting a file mask into its patterns.
#include "platform/file_mask.h"

namespace kadoro {

std::vector<std::string> SplitFileMask(std::string_view mask) {
    std::vector<std::string> patterns;
    while (!mask.empty()) {
        const auto semicolon = mask.find(';');
        const auto pattern = mask.substr(0, semicolon);
        if (!pattern.empty()) patterns.emplace_back(pattern);
        if (semicolon == std::string_view::npos) break;
        mask.remove_prefix(semicolon + 1);
    }
    return patterns;
}

}  // namespace kadoro
