// SPDX-License-Identifier: GPL-3.0-or-later
// Folder arguments of kadoro-cli.
#include "cli/folder_argument.h"

#include <filesystem>

namespace kadoro::cli {

std::string NormaliseFolderArgument(const std::string& argument) {
    std::error_code error;
    // When absolute() fails, the argument is kept as given, so a relative path can come back
    // relative, though still lexically normalised.
    std::filesystem::path path = std::filesystem::absolute(argument, error);
    if (error) path = argument;
    std::string text = path.lexically_normal().string();
    // The size check keeps one character, so "/" survives. For example, "/a/b/" loses its trailing
    // slash and becomes "/a/b".
    while (text.size() > 1 && text.back() == '/')
        text.pop_back();
    return text;
}

}  // namespace kadoro::cli
