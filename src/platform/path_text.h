// SPDX-License-Identifier: GPL-3.0-or-later
// Folder and file-name texts: joining, the name part of a path and the upper-cased extension.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kadoro {

#ifdef _WIN32
inline constexpr char kFolderSeparator = '\\';
#else
inline constexpr char kFolderSeparator = '/';
#endif

// A folder text ends in a separator only at a root ("/", or "C:\" on Windows); such a folder is
// joined to the name directly, every other one with one separator between them.
std::string JoinFolderPath(std::string_view folder, std::string_view fileName);

// The path without separators at its end, but for a root's own ("/", or "C:\" on Windows).
std::string WithoutTrailingSeparators(std::string path);

// Whether the path starts at a root ("/", or a drive's root "C:\" on Windows).
bool IsAbsolutePath(std::string_view path);

// The folder names of path below root, in order: "/a/b" below "/" gives "a" and "b".
std::vector<std::string> FolderNamesBelow(std::string_view root, std::string_view path);

// What follows the last separator (and, on Windows, the last drive colon).
std::string_view FileNamePart(std::string_view path);

// The part from the last "." on, with only the ASCII letters a-z upper-cased; empty when there
// is no dot or a separator follows it. "photo.j6i.bak" gives ".BAK".
std::string UpperCasedExtension(std::string_view fileName);

// The form in which two spellings of one path compare equal where the file system ignores the
// letter case of names: ASCII letters upper-cased on Windows, the path as it is elsewhere.
std::string PathComparisonKey(std::string_view path);

// ASCII-only upper-casing; every other byte, multi-byte characters included, stays as it is.
std::string AsciiUpper(std::string_view text);

}  // namespace kadoro
