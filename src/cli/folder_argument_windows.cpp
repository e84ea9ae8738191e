// SPDX-License-Identifier: GPL-3.0-or-later
// Folder arguments of kadoro-cli on Windows: drive letters, backslashes or slashes, UTF-8.
#include "cli/folder_argument.h"

#include <filesystem>

namespace kadoro::cli {

std::string NormaliseFolderArgument(const std::string& argument) {
    // Built from UTF-8 explicitly: a path made from a plain string goes through the ANSI code
    // page, which cannot hold every name.
    const std::u8string utf8(argument.begin(), argument.end());
    std::error_code error;
    std::filesystem::path path = std::filesystem::absolute(std::filesystem::path(utf8), error);
    if (error) path = std::filesystem::path(utf8);
    path = path.lexically_normal();
    path.make_preferred();
    const std::u8string normal = path.u8string();
    std::string text(normal.begin(), normal.end());
    // A drive root keeps its backslash ("C:\"); any other folder loses its trailing one.
    while (text.size() > 3 && (text.back() == '\\' || text.back() == '/'))
        text.pop_back();
    if (text.size() == 2 && text[1] == ':') text += '\\';
    return text;
}

}  // namespace kadoro::cli
