// SPDX-License-Identifier: GPL-3.0-or-later
// A file opened read-only and read at chosen positions, for readers that need only part of a file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>

#include "platform/file_identity.h"
#include "platform/native_file.h"

namespace kadoro {

class ReadOnlyFile {
public:
    // Nothing when the file cannot be opened; a folder cannot (see OpenForReading).
    static std::optional<ReadOnlyFile> Open(const std::string& path);

    // Fills out from the file's byte at offset on and returns how many bytes came; fewer than
    // out.size() only at the end of the file. Nothing when the read fails.
    std::optional<std::size_t> ReadAt(std::uint64_t offset, std::span<std::uint8_t> out) const;

    // The open file's identity as it stands now; nothing when it cannot be asked or the file is
    // no regular file (a device or a FIFO has no bytes to compare or keep).
    std::optional<FileIdentity> RegularFileIdentity() const;

private:
    explicit ReadOnlyFile(NativeFile fd) : fd_(std::move(fd)) {}
    NativeFile fd_;
};

}  // namespace kadoro
