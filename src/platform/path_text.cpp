// SPDX-License-Identifier: GPL-3.0-or-later
// Folder and file-name texts.
#include "platform/path_text.h"

#include <algorithm>

namespace kadoro {
namespace {

#ifdef _WIN32
// Windows takes "/" for a separator as well.
constexpr std::string_view kNameBoundaries = "\\/:";
#else
constexpr std::string_view kNameBoundaries = "/";
#endif

}  // namespace

std::string JoinFolderPath(std::string_view folder, std::string_view fileName) {
    std::string path(folder);
    // A folder already ending in a boundary, such as "/" or, on Windows, "C:\" or "C:", gets no
    // extra separator, and an empty folder yields the bare name: "/photos" and "a.jpg" give
    // "/photos/a.jpg", "/" and "a.jpg" give "/a.jpg".
    if (!path.empty() && kNameBoundaries.find(path.back()) == std::string_view::npos) {
        path += kFolderSeparator;
    }
    path += fileName;
    return path;
}

namespace {

bool IsSeparator(char c) {
    // Unlike kNameBoundaries, a drive colon is no separator here.
    return c == kFolderSeparator || c == '/';
}

// The length of the root a path starts with: 1 for "/", 3 for "C:\" on Windows; 0 for none.
std::size_t RootLength(std::string_view path) {
#ifdef _WIN32
    if (path.size() >= 3 && path[1] == ':' && IsSeparator(path[2])) return 3;
#endif
    return !path.empty() && IsSeparator(path.front()) ? 1 : 0;
}

}  // namespace

std::string WithoutTrailingSeparators(std::string path) {
    const std::size_t root = RootLength(path);
    // At least one character stays, and a root keeps its own separator: "a//" becomes "a", "//"
    // becomes "/", and "C:\" on Windows stays whole.
    while (path.size() > std::max<std::size_t>(root, 1) && IsSeparator(path.back()))
        path.pop_back();
    return path;
}

bool IsAbsolutePath(std::string_view path) {
    return RootLength(path) > 0;
}

std::vector<std::string> FolderNamesBelow(std::string_view root, std::string_view path) {
    std::vector<std::string> names;
    // The root is skipped by its length only, never compared with the path's start. Runs of
    // separators yield no empty names: root "/photos" and path "/photos//2024/x" give "2024" and
    // "x".
    std::size_t start = std::min(root.size(), path.size());
    while (start < path.size()) {
        while (start < path.size() && IsSeparator(path[start]))
            ++start;
        std::size_t end = start;
        while (end < path.size() && !IsSeparator(path[end]))
            ++end;
        if (end > start) names.emplace_back(path.substr(start, end - start));
        start = end;
    }
    return names;
}

std::string_view FileNamePart(std::string_view path) {
    const auto boundary = path.find_last_of(kNameBoundaries);
    return boundary == std::string_view::npos ? path : path.substr(boundary + 1);
}

std::string UpperCasedExtension(std::string_view fileName) {
    const auto dot = fileName.rfind('.');
    if (dot == std::string_view::npos) return {};
    const std::string_view extension = fileName.substr(dot);
    // A dot inside a folder name is no extension: "dir.d/photo" gives ".d/photo", which holds a
    // separator, so the result is empty.
    if (extension.find_first_of(kNameBoundaries) != std::string_view::npos) return {};
    return AsciiUpper(extension);
}

std::string PathComparisonKey(std::string_view path) {
#ifdef _WIN32
    return AsciiUpper(path);
#else
    return std::string(path);
#endif
}

std::string AsciiUpper(std::string_view text) {
    std::string upper(text);
    for (char& c : upper) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return upper;
}

}  // namespace kadoro
