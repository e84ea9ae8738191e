// SPDX-License-Identifier: GPL-3.0-or-later
// Temporary folders for tests on Windows, under the user's temporary folder.
#include "support/temp_folder.h"

#include <windows.h>

#include <atomic>
#include <filesystem>
#include <stdexcept>

#include "platform/path_text.h"
#include "platform/wide_text.h"
#include "support/fixture_files.h"
#include "support/windows_paths.h"

namespace kadoro::test {

TempFolder::TempFolder() {
    // The counter is shared by every TempFolder in the process, so two folders made within the
    // same tick still get different names.
    static std::atomic<unsigned> counter{0};
    wchar_t base[MAX_PATH + 1];
    // A return above the buffer size means the path did not fit; that, and 0 for failure, throw.
    // The path ends with a backslash, so names are appended directly.
    const DWORD length = ::GetTempPathW(MAX_PATH + 1, base);
    if (length == 0 || length > MAX_PATH) throw std::runtime_error("GetTempPathW failed");
    // CreateDirectoryW fails when the name already exists, so an existing folder is never taken
    // over. Up to 100 names are tried.
    for (int attempt = 0; attempt < 100; ++attempt) {
        // A name looks like kadoro-test-4242-0-123456: the process id, the counter, and the tick
        // count modulo 1000000.
        const std::wstring folder = std::wstring(base, length) + L"kadoro-test-" +
                                    std::to_wstring(::GetCurrentProcessId()) + L"-" +
                                    std::to_wstring(counter++) + L"-" +
                                    std::to_wstring(::GetTickCount64() % 1000000);
        if (::CreateDirectoryW(folder.c_str(), nullptr)) {
            // The path is kept as UTF-8 text, the form that Join and the callers use.
            path_ = Utf8Text(std::filesystem::path(folder));
            return;
        }
    }
    throw std::runtime_error("cannot create a temporary folder");
}

namespace {

// Removes the folder and everything in it, read-only files too, by paths that may be longer
// than Windows' classic limit. What cannot be removed stays.
void RemoveTree(const std::string& folder) {
    WIN32_FIND_DATAW entry{};
    // The pattern folder\* lists every entry in the folder. FindExInfoBasic leaves out the short
    // names, which this code does not use.
    const HANDLE search =
        ::FindFirstFileExW(WidePath(JoinFolderPath(folder, "*")).c_str(), FindExInfoBasic, &entry,
                           FindExSearchNameMatch, nullptr, 0);
    // Even when the listing fails, the folder itself is made normal and removal is attempted;
    // RemoveDirectoryW fails while anything is still in it.
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring_view name = entry.cFileName;
            // "." and ".." are skipped, because recursing into them would revisit this folder or
            // its parent.
            if (name == L"." || name == L"..") continue;
            const std::string path = JoinFolderPath(folder, Utf8FromWide(name));
            // Sub-folders are emptied before they are removed. Files first lose the read-only
            // attribute, because DeleteFileW fails on read-only files.
            if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
                RemoveTree(path);
            } else {
                ::SetFileAttributesW(WidePath(path).c_str(), FILE_ATTRIBUTE_NORMAL);
                ::DeleteFileW(WidePath(path).c_str());
            }
        } while (::FindNextFileW(search, &entry));
        ::FindClose(search);
    }
    ::SetFileAttributesW(WidePath(folder).c_str(), FILE_ATTRIBUTE_NORMAL);
    ::RemoveDirectoryW(WidePath(folder).c_str());
}

}  // namespace

TempFolder::~TempFolder() {
    // Errors are ignored here, so destruction never throws.
    RemoveTree(path_);
}

std::string TempFolder::Join(std::string_view name) const {
    return JoinFolderPath(path_, name);
}

std::string TempFolder::MakeFolder(std::string_view name) const {
    const std::string folder = Join(name);
    MakeFolders(folder);
    return folder;
}

}  // namespace kadoro::test
