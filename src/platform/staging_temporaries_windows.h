// SPDX-License-Identifier: GPL-3.0-or-later
// Windows: the hidden temporaries that copies are staged in. A live one is held open by its run,
// which lets nobody else write it; once its run has ended, a later run removes it.
#pragma once

#include <string>

#include "platform/native_file.h"

namespace kadoro {

// Creates a hidden temporary in folder, open for reading, writing and renaming; name receives
// its name. An empty file when none could be made.
NativeFile CreateLockedTemporary(const std::string& folder, std::string& name);

// Removes the temporaries that runs which have ended left in folder. One whose creating process
// still runs, one that another process holds open, and every file whose name does not follow
// the pattern are left alone.
void RemoveStaleTemporaries(const std::string& folder);

}  // namespace kadoro
