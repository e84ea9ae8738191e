// SPDX-License-Identifier: GPL-3.0-or-later
// Making a file that already stands under its name durable, name included.
#pragma once

#include <string>

#include "platform/file_identity.h"

namespace kadoro {

// Flushes the file at path, then the folder that holds its name, and checks both flushes: the
// file's data and then its entry, in that order, which holds on every file system, FUSE ones
// included. False, with nothing assumed durable, when the path no longer leads to the file with
// the expected identity (another file took the name, or the file changed), or either flush fails.
bool MakeExistingFileDurable(const std::string& path, const FileIdentity& expected);

}  // namespace kadoro
