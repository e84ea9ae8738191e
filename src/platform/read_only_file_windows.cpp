// SPDX-License-Identifier: GPL-3.0-or-later
// Positioned reads of a read-only file with ReadFile.
#include "platform/read_only_file.h"

#include <windows.h>

#include <algorithm>

#include "platform/file_opening.h"
#include "platform/wide_text.h"

namespace kadoro {

std::optional<ReadOnlyFile> ReadOnlyFile::Open(const std::string& path) {
    NativeFile file = OpenForReading(path);
    if (!file) return std::nullopt;
    return ReadOnlyFile(std::move(file));
}

std::optional<std::size_t> ReadOnlyFile::ReadAt(std::uint64_t offset,
                                                std::span<std::uint8_t> out) const {
    // An offset past the largest signed 64-bit value counts as past the end. The second test also
    // keeps offset + filled from overflowing.
    constexpr std::uint64_t kMaxOffset = 0x7FFF'FFFF'FFFF'FFFFULL;
    std::size_t filled = 0;
    while (filled < out.size()) {
        if (offset > kMaxOffset || filled > kMaxOffset - offset) break;
        const std::uint64_t at = offset + filled;
        // The position in OVERLAPPED makes ReadFile read at that offset, whatever the handle's
        // file pointer is.
        OVERLAPPED position{};
        position.Offset = static_cast<DWORD>(at);
        position.OffsetHigh = static_cast<DWORD>(at >> 32);
        // ReadFile takes a DWORD count, so each call asks for at most 1 GiB: a 3 GiB span takes
        // three calls.
        const DWORD wanted =
            static_cast<DWORD>(std::min<std::size_t>(out.size() - filled, 1u << 30));
        DWORD got = 0;
        if (!::ReadFile(fd_.get(), out.data() + filled, wanted, &got, &position)) {
            // The end of the file may show up as this error instead of zero bytes read; both end
            // the loop with what was filled.
            if (::GetLastError() == ERROR_HANDLE_EOF) break;
            return std::nullopt;
        }
        if (got == 0) break;
        filled += got;
    }
    return filled;
}

std::optional<FileIdentity> ReadOnlyFile::RegularFileIdentity() const {
    FileIdentity identity;
    // Only disk files get an identity; pipes and character devices do not.
    if (::GetFileType(fd_.get()) != FILE_TYPE_DISK || !IdentityOfHandle(fd_.get(), identity)) {
        return std::nullopt;
    }
    return identity;
}

}  // namespace kadoro
