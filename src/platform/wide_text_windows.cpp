// SPDX-License-Identifier: GPL-3.0-or-later
// UTF-8 and UTF-16 texts, paths and file times for the wide Windows calls.
#include "platform/wide_text.h"

#include <windows.h>

namespace kadoro {

// Two passes: a call with no buffer returns the UTF-16 length needed, and the second writes into a
// string sized to it. Empty text returns at once because a zero-length input makes the call fail.
std::wstring WideFromUtf8(std::string_view text) {
    if (text.empty()) return {};
    const int size = static_cast<int>(text.size());
    const int length = ::MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), length);
    return wide;
}

std::string Utf8FromWide(std::wstring_view text) {
    if (text.empty()) return {};
    const int size = static_cast<int>(text.size());
    // Like WideFromUtf8, this measures first and then converts; the default-character arguments
    // stay null because CP_UTF8 requires them to.
    const int length =
        ::WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(length), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.data(), size, utf8.data(), length, nullptr, nullptr);
    return utf8;
}

std::wstring WidePath(std::string_view path) {
    std::wstring wide = WideFromUtf8(path);
    const bool drivePath =
        wide.size() >= 3 && wide[1] == L':' && (wide[2] == L'\\' || wide[2] == L'/');
    // Only drive-letter paths are prefixed. With MAX_PATH at 260 the limit is 248, so a
    // 247-character path passes unchanged and a 248-character one gets the prefix.
    if (!drivePath || wide.size() < MAX_PATH - 12) return wide;
    // Windows does not normalize paths after the prefix, so forward slashes must become
    // backslashes before it is added.
    for (wchar_t& c : wide) {
        if (c == L'/') c = L'\\';
    }
    return L"\\\\?\\" + wide;
}

void SplitFileTime(std::uint64_t ticks, std::int64_t& seconds, std::int64_t& nanoseconds) {
    constexpr std::int64_t kTicksPerSecond = 10'000'000;
    constexpr std::int64_t kSecondsFrom1601To1970 = 11'644'473'600;
    const auto signedTicks = static_cast<std::int64_t>(ticks);
    // For example, 116444736000000000 ticks give 11644473600 - 11644473600 = 0 seconds and 0
    // nanoseconds. The remainder times 100 always lies within 0 to 999999900.
    seconds = signedTicks / kTicksPerSecond - kSecondsFrom1601To1970;
    nanoseconds = signedTicks % kTicksPerSecond * 100;
}

bool IdentityOfHandle(void* handle, FileIdentity& identity) {
    BY_HANDLE_FILE_INFORMATION information{};
    FILE_BASIC_INFO basic{};
    if (!::GetFileInformationByHandle(handle, &information) ||
        !::GetFileInformationByHandleEx(handle, FileBasicInfo, &basic, sizeof basic)) {
        return false;
    }
    identity.device = information.dwVolumeSerialNumber;
    // The two 32-bit halves are joined, so a high word of 1 and a low word of 2 give 4294967298.
    identity.inode = (std::uint64_t{information.nFileIndexHigh} << 32) | information.nFileIndexLow;
    identity.size = static_cast<std::int64_t>((std::uint64_t{information.nFileSizeHigh} << 32) |
                                              information.nFileSizeLow);
    SplitFileTime(static_cast<std::uint64_t>(basic.LastWriteTime.QuadPart),
                  identity.modifiedSeconds, identity.modifiedNanoseconds);
    // The change time moves with every change of the file, also when its last-write time is put
    // back afterwards; file systems without one (FAT) report 0 each time.
    SplitFileTime(static_cast<std::uint64_t>(basic.ChangeTime.QuadPart), identity.changedSeconds,
                  identity.changedNanoseconds);
    return true;
}

}  // namespace kadoro
