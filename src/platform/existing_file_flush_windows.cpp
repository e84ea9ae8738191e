// SPDX-License-Identifier: GPL-3.0-or-later
// Flushing a file that already stands under its name, and its folder, with FlushFileBuffers.
#include "platform/existing_file_flush.h"

#include <windows.h>

#include "platform/durable_flush.h"
#include "platform/file_operations.h"
#include "platform/native_file.h"
#include "platform/wide_text.h"

namespace kadoro {

bool MakeExistingFileDurable(const std::string& path, const FileIdentity& expected) {
    // FlushFileBuffers needs a handle with write access; the file itself is not written. A link
    // is not followed: its target's name is not the one to keep.
    const NativeFile file(::CreateFileW(WidePath(path).c_str(), GENERIC_READ | GENERIC_WRITE,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT,
                                        nullptr));
    if (!file) return false;
    FileIdentity identity;
    if (::GetFileType(file.get()) != FILE_TYPE_DISK || !IdentityOfHandle(file.get(), identity) ||
        identity != expected) {
        return false;
    }
    return FlushFileData(file.get()) && FlushFolder(FolderOf(path));
}

}  // namespace kadoro
