// SPDX-License-Identifier: GPL-3.0-or-later
// Finding a copy of a source that already stands in the destination folder, with its exact
// bytes, under one of the names its free-name search walks.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "convert/naming.h"
#include "convert/pending_names.h"
#include "platform/file_comparison.h"

namespace kadoro {

// A file built from the source (an export): the bytes a copy must hold, and the source's identity
// when they were built.
struct ExpectedBytes {
    std::span<const std::uint8_t> bytes;
    FileIdentity source;
};

struct IdenticalCopy {
    FreeName name;         // where the copy stands
    IdenticalFiles files;  // first: the source, second: the copy, as they were compared
};

// Walks the names the free-name search walks (the base name, then -001, -002, ...) up to the
// first free one and compares each file there with the source, byte for byte. Names reserved by
// copies in flight are passed over, as they are not on disk yet; a name that a copy in flight is
// about to free is waited for; a name a preview counts as gone is free. The source itself, when
// it stands under one of the names, is no copy of itself. With expected, a copy must hold those
// bytes instead of the source's.
std::optional<IdenticalCopy> FindIdenticalCopy(const std::string& sourcePath,
                                               std::string_view destinationFolder,
                                               std::string_view baseName, FileKind kind,
                                               PendingNames& pending,
                                               const ExpectedBytes* expected = nullptr);

}  // namespace kadoro
