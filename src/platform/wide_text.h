// SPDX-License-Identifier: GPL-3.0-or-later
// Windows: texts cross the API as UTF-16 and stay UTF-8 everywhere inside.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/file_identity.h"

namespace kadoro {

// UTF-8 to UTF-16; bytes that are not UTF-8 become U+FFFD.
std::wstring WideFromUtf8(std::string_view text);
std::string Utf8FromWide(std::wstring_view text);

// A path for the wide file functions. A full path with a drive letter that is too long for the
// classic limit gets the "\\?\" prefix (and backslashes only), which lifts it.
std::wstring WidePath(std::string_view path);

// A FILETIME's 100-nanosecond ticks since 1601 as seconds and nanoseconds since 1970.
void SplitFileTime(std::uint64_t ticks, std::int64_t& seconds, std::int64_t& nanoseconds);

// The identity of an open file: volume serial number, file index, size, last-write and change
// time. False when the file cannot be asked.
bool IdentityOfHandle(void* handle, FileIdentity& identity);

}  // namespace kadoro
