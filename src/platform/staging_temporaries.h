// SPDX-License-Identifier: GPL-3.0-or-later
// The hidden temporaries that copies are staged in where a file system has no unnamed files. A
// live one is locked by the run that writes it, so that a later run can tell what a killed run
// left behind from what a running one is still writing.
#pragma once

#include <string>
#include <string_view>

#include "platform/temporary_names.h"
#include "platform/unique_fd.h"

namespace kadoro {

// Creates a hidden, locked temporary in the open folder; name receives its name. A copy placed
// by filling an empty reservation names that reservation here, so that the reservation goes
// with the temporary when a killed run left both behind.
UniqueFd CreateLockedTemporary(int folder, std::string& name, std::string_view reservedTarget = {});

// Removes what earlier runs that were killed while staging left in the open folder: temporaries
// whose lock nobody holds, and the still empty reservation that such a temporary names. A
// temporary that a live run holds, or one whose creator is still running (it may be between
// creating and locking it), and every file whose name does not follow the pattern are left alone.
void RemoveStaleTemporaries(int folder);

}  // namespace kadoro
