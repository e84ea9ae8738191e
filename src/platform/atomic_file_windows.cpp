// SPDX-License-Identifier: GPL-3.0-or-later
// Atomic replacement of a file with wide Windows calls.
#include "platform/atomic_file.h"

#include <windows.h>

#include <algorithm>

#include "platform/durable_flush.h"
#include "platform/file_operations.h"
#include "platform/native_file.h"
#include "platform/temporary_names.h"
#include "platform/wide_text.h"

namespace kadoro {

// Writes the bytes into a new hidden file beside path, then moves it over path with the move
// written through and the folder flushed, so path holds either the old content or the new.
bool WriteFileAtomically(const std::string& path, std::string_view content) {
    // The temporary name is path with a suffix, so it lies in the same folder as path, on the same
    // volume.
    const std::wstring temporary = WidePath(path + NewTemporaryName());
    // CREATE_NEW fails when the name already exists, so no file already there is written into.
    NativeFile file(::CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_HIDDEN, nullptr));
    if (!file) return false;
    bool written = true;
    for (std::size_t done = 0; written && done < content.size();) {
        DWORD step = 0;
        // Each WriteFile call takes at most 1 MiB (1 << 20), since its length is a DWORD: 3.5 MiB
        // of content goes out in four calls.
        const auto wanted =
            static_cast<DWORD>(std::min<std::size_t>(content.size() - done, 1u << 20));
        // A call that writes zero bytes counts as a failure, so the loop cannot spin without
        // moving forward.
        written =
            ::WriteFile(file.get(), content.data() + done, wanted, &step, nullptr) && step > 0;
        done += step;
    }
    written = written && FlushFileData(file.get()) && file.Close();
    // The hidden mark comes off before the file takes path's name.
    if (written) written = ::SetFileAttributesW(temporary.c_str(), FILE_ATTRIBUTE_NORMAL) != 0;
    if (!written || !::MoveFileExW(temporary.c_str(), WidePath(path).c_str(),
                                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        // The handle is released before the temporary file is deleted.
        file.Reset();
        ::SetFileAttributesW(temporary.c_str(), FILE_ATTRIBUTE_NORMAL);
        ::DeleteFileW(temporary.c_str());
        return false;
    }
    // A false result here means path already holds the new content.
    return FlushFolder(FolderOf(path));
}

}  // namespace kadoro
