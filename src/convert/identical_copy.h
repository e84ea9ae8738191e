// Finding a copy of a source that already stands in the destination folder, with its exact
// bytes, under one of the names its free-name search walks.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "convert/naming.h"
#include "convert/pending_names.h"
#include "platform/file_comparison.h"

namespace kadoro {

struct IdenticalCopy {
    FreeName name;         // where the copy stands
    IdenticalFiles files;  // first: the source, second: the copy, as they were compared
};

// Walks the names the free-name search walks (the base name, then -001, -002, ...) up to the
// first free one and compares each file there with the source, byte for byte. Names reserved by
// copies in flight are passed over, as they are not on disk yet; a name that a copy in flight is
// about to free is waited for; a name a preview counts as gone is free. The source itself, when
// it stands under one of the names, is no copy of itself.
std::optional<IdenticalCopy> FindIdenticalCopy(const std::string& sourcePath,
                                               std::string_view destinationFolder,
                                               std::string_view baseName, FileKind kind,
                                               PendingNames& pending);

}  // namespace kadoro
