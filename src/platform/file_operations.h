// SPDX-License-Identifier: GPL-3.0-or-later
// File-system operations of a conversion: copying without overwriting, deleting and existence
// tests.
#pragma once

#include <string>
#include <system_error>

#include "platform/file_identity.h"

namespace kadoro {

enum class CopyOutcome {
    Copied,        // the target exists with the source's bytes, times and permission bits
    TargetExists,  // something already stands at the target path; it is untouched
    Failed,        // nothing new stands at the target path
};

// Copies source to target on its own (a run copies through its pipeline instead). The copy never
// replaces an existing file, never leaves a partial file under the target name, keeps the
// source's last-write time and permission bits, fails when the source changes while it is
// copied, and is durable, name included, before the call returns Copied. With copiedSource, a
// copy that returns Copied also tells the identity the source had while it was copied, for
// DeleteFileChecked.
CopyOutcome CopyFileNoOverwrite(const std::string& source, const std::string& target,
                                FileIdentity* copiedSource = nullptr);

// Flushes the folder's entries (names made, removed or renamed in it) to disk.
bool FlushFolder(const std::string& folder);

enum class DeleteOutcome {
    Deleted,
    ReadOnly,  // no write permission bit: refused, as Windows refuses read-only files
    Changed,   // not the file that was copied any more: left alone
    Failed,
};

// Deletes the file at path. With expected, only when the name still leads to that file with that
// size and last-write time.
DeleteOutcome DeleteFileChecked(const std::string& path, const FileIdentity* expected = nullptr);

// True when DeleteFileChecked refuses the file at path as read-only: a plain file without any
// write permission bit.
bool IsReadOnlyFile(const std::string& path);

// True when anything (file, folder, link) stands at path. A test that cannot be made counts as
// nothing there: the copy then decides.
bool PathExists(const std::string& path);

// True when both texts name the same existing folder, however they are spelled.
bool IsSameFolder(const std::string& first, const std::string& second);

// Makes a new folder at path, with the default permissions less the process's mask; false when
// anything stands there already or the folder cannot be made.
bool MakeFolder(const std::string& path);

// Makes a new folder at path, then flushes its parent folder, so that the new folder outlives a
// crash before anything is written into it. The system's error when either fails; a folder made
// whose parent could not be flushed stays.
std::error_code MakeFolderDurably(const std::string& path);

// Why the file at path cannot be opened for reading, as the system says it; no error when it can
// be opened now.
std::error_code OpeningForReadingError(const std::string& path);

// Why new files cannot be written into folder, as far as the system tells without writing one:
// no write permission, a read-only file system, no free space left. No error when none of these
// holds.
std::error_code WritingIntoFolderError(const std::string& folder);

// The process's current folder; empty when it cannot be told.
std::string CurrentFolder();

// The folder part of a path: "." for a bare name, "/" for a name at the root.
std::string FolderOf(const std::string& path);

}  // namespace kadoro
