// SPDX-License-Identifier: GPL-3.0-or-later
// Opening a file for reading with CreateFileW.
#include "platform/file_opening.h"

#include <windows.h>

#include "platform/wide_text.h"

namespace kadoro {

NativeFile OpenForReading(const std::string& path) {
    // Without FILE_FLAG_BACKUP_SEMANTICS a folder does not open. Others may read meanwhile, not
    // write, so what is read is one version of the file.
    return NativeFile(::CreateFileW(WidePath(path).c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
}

}  // namespace kadoro
