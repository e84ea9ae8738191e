// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the first bytes of a file in one go, as the camera file readers need them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/file_identity.h"

namespace kadoro {

struct FilePrefix {
    enum class Status { Read, CannotOpen, ReadFailed };
    Status status = Status::CannotOpen;
    std::vector<std::uint8_t> bytes;  // at most the number asked for; fewer at the end of the file
};

// Opens the file read-only, reads up to maxBytes from its start and closes it again.
FilePrefix ReadFilePrefix(const std::string& path, std::size_t maxBytes);

struct WholeFile {
    enum class Status { Read, CannotOpen, ReadFailed, TooLarge, Changed };
    Status status = Status::CannotOpen;
    std::vector<std::uint8_t> bytes;
    FileIdentity identity;  // the file's identity while it was read
};

// Reads a whole regular file of at most maxBytes; Changed when the file was written to (or
// replaced under its open descriptor's nose) while it was read.
WholeFile ReadWholeFile(const std::string& path, std::size_t maxBytes);

}  // namespace kadoro
