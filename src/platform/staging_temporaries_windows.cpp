// SPDX-License-Identifier: GPL-3.0-or-later
// Hidden staging temporaries with Windows calls: CREATE_NEW names, held open without sharing.
#include "platform/staging_temporaries_windows.h"

#include <windows.h>

#include <vector>

#include "platform/folder_search.h"
#include "platform/path_text.h"
#include "platform/process_id.h"
#include "platform/temporary_names.h"
#include "platform/wide_text.h"

namespace kadoro {

NativeFile CreateLockedTemporary(const std::string& folder, std::string& name) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = NewTemporaryName();
        // Deletion is shared so that the temporary can be renamed into place while it is open.
        NativeFile file(::CreateFileW(WidePath(JoinFolderPath(folder, name)).c_str(),
                                      GENERIC_READ | GENERIC_WRITE,
                                      FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                                      FILE_ATTRIBUTE_HIDDEN, nullptr));
        if (file) return file;
        if (::GetLastError() != ERROR_FILE_EXISTS && ::GetLastError() != ERROR_ALREADY_EXISTS) {
            return file;
        }
    }
    return NativeFile();
}

void RemoveStaleTemporaries(const std::string& folder) {
    std::vector<std::string> stale;
    SearchFolder(folder, [&](const FolderSearchEntry& entry) {
        if ((entry.attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0) {
            return;
        }
        const auto parts = ParseTemporaryName(entry.name);
        // Windows temporaries never reserve a final name; a name that says otherwise is not ours.
        if (parts && parts->reservedTarget.empty() && !ProcessIsRunning(parts->ownerProcess)) {
            stale.push_back(entry.name);
        }
    });
    for (const std::string& name : stale) {
        // Opened with no sharing at all, it cannot be one that another process still holds;
        // deleted through that handle, it is the file that was checked. A temporary staged from
        // a read-only source is read-only itself.
        NativeFile file(::CreateFileW(WidePath(JoinFolderPath(folder, name)).c_str(),
                                      DELETE | FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES, 0,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT,
                                      nullptr));
        if (!file) continue;
        // Checked again on the handle: a regular file with no second name, as a run leaves
        // them. The owner is not compared: on Windows it is a security descriptor's SID, and a
        // folder another account can write is rare enough that the name's form and the
        // ended process suffice there.
        BY_HANDLE_FILE_INFORMATION facts{};
        if (!::GetFileInformationByHandle(file.get(), &facts) ||
            (facts.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) !=
                0 ||
            facts.nNumberOfLinks != 1) {
            continue;
        }
        FILE_BASIC_INFO basic{};
        basic.FileAttributes = FILE_ATTRIBUTE_NORMAL;
        FILE_DISPOSITION_INFO disposition{TRUE};
        ::SetFileInformationByHandle(file.get(), FileBasicInfo, &basic, sizeof basic);
        ::SetFileInformationByHandle(file.get(), FileDispositionInfo, &disposition,
                                     sizeof disposition);
    }
}

}  // namespace kadoro
