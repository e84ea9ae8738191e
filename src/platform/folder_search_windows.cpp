// SPDX-License-Identifier: GPL-3.0-or-later
// Folder searches with FindFirstFileExW.
#include "platform/folder_search.h"

#include <windows.h>

#include "platform/path_text.h"
#include "platform/wide_text.h"

namespace kadoro {
namespace {

char AsciiUpperChar(char c) {
    // Only ASCII a to z are folded, so other letters must match byte for byte.
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

}  // namespace

std::error_code SearchFolder(const std::string& folder,
                             const std::function<void(const FolderSearchEntry&)>& visit) {
    // The "*" pattern makes the search return every entry; the filtering is done by the callers.
    const std::wstring pattern = WidePath(JoinFolderPath(folder, "*"));
    WIN32_FIND_DATAW found{};
    HANDLE search = ::FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found,
                                       FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
    if (search == INVALID_HANDLE_VALUE) {
        const DWORD error = ::GetLastError();
        // Only the root of an empty drive has not even "." and "..".
        if (error == ERROR_FILE_NOT_FOUND) return {};
        return std::error_code(static_cast<int>(error), std::system_category());
    }
    std::error_code result;
    do {
        const std::wstring_view name = found.cFileName;
        // continue in a do-while jumps to the condition, so FindNextFileW still runs for skipped
        // names.
        if (name == L"." || name == L"..") continue;
        visit({Utf8FromWide(name), found.dwFileAttributes});
    } while (::FindNextFileW(search, &found));
    // FindNextFileW returned false; ERROR_NO_MORE_FILES is the normal end, and anything else is an
    // error.
    if (const DWORD error = ::GetLastError(); error != ERROR_NO_MORE_FILES) {
        result = std::error_code(static_cast<int>(error), std::system_category());
    }
    ::FindClose(search);
    return result;
}

bool MatchesWildcard(std::string_view pattern, std::string_view name) {
    // Greedy matching with one remembered star: linear for the masks a file list uses.
    std::size_t p = 0, n = 0, starAt = std::string_view::npos, resumeAt = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            starAt = p++;
            resumeAt = n;
        } else if (p < pattern.size() &&
                   (pattern[p] == '?' || AsciiUpperChar(pattern[p]) == AsciiUpperChar(name[n]))) {
            ++p;
            ++n;
        } else if (starAt != std::string_view::npos) {
            // After a mismatch, the last star absorbs one more character. "*.jpg" against "x.jpg":
            // 'x' fails against '.', so the star takes 'x' and matching resumes at '.'.
            p = starAt + 1;
            n = ++resumeAt;
        } else {
            return false;
        }
    }
    // Trailing stars match nothing, so "IMG*" matches "IMG".
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

}  // namespace kadoro
