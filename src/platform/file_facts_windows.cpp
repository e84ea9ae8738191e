// SPDX-License-Identifier: GPL-3.0-or-later
// Examining a file with Windows calls: its size, and its last-write time in local time as
// Windows gives it (FileTimeToLocalFileTime: the zone's offset now, daylight saving included).
#include "platform/file_facts.h"

#include <windows.h>

#include "platform/file_opening.h"

namespace kadoro {

std::optional<FileFacts> ExamineFile(const std::string& path) {
    const NativeFile file = OpenForReading(path);
    if (!file) return std::nullopt;
    BY_HANDLE_FILE_INFORMATION information{};
    if (!::GetFileInformationByHandle(file.get(), &information) ||
        (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ||
        ::GetFileType(file.get()) != FILE_TYPE_DISK) {
        return std::nullopt;
    }
    FileFacts facts;
    facts.size = static_cast<std::int64_t>((std::uint64_t{information.nFileSizeHigh} << 32) |
                                           information.nFileSizeLow);
    FILETIME local{};
    SYSTEMTIME fields{};
    if (!::FileTimeToLocalFileTime(&information.ftLastWriteTime, &local) ||
        !::FileTimeToSystemTime(&local, &fields)) {
        return std::nullopt;
    }
    std::tm& tm = facts.lastWriteLocal;
    tm.tm_year = fields.wYear - 1900;
    tm.tm_mon = fields.wMonth - 1;
    tm.tm_mday = fields.wDay;
    tm.tm_hour = fields.wHour;
    tm.tm_min = fields.wMinute;
    tm.tm_sec = fields.wSecond;
    tm.tm_wday = fields.wDayOfWeek;
    tm.tm_isdst = -1;
    return facts;
}

}  // namespace kadoro
