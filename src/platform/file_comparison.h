// SPDX-License-Identifier: GPL-3.0-or-later
// Telling whether two files hold exactly the same bytes.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "platform/file_identity.h"

namespace kadoro {

// Two distinct files with the same bytes, and the identity each had while it was read.
struct IdenticalFiles {
    FileIdentity first;
    FileIdentity second;
};

// Compares the whole contents of the regular files at both paths: their sizes first, then their
// bytes in reads of bounded size. Nothing when the bytes differ, either file cannot be opened or
// read or is no regular file, either changed while it was read, or both paths lead to one file
// (a file is no copy of itself).
std::optional<IdenticalFiles> CompareFileBytes(const std::string& first, const std::string& second);

// Whether the regular file at path holds exactly these bytes; its identity while it was read, or
// nothing when it differs, cannot be read or changed while it was read.
std::optional<FileIdentity> CompareFileWithBytes(const std::string& path,
                                                 std::span<const std::uint8_t> bytes);

}  // namespace kadoro
