// SPDX-License-Identifier: GPL-3.0-or-later
// Exit statuses that every kadoro-cli subcommand shares.
#pragma once

namespace kadoro::cli {

inline constexpr int kExitSuccess = 0;
inline constexpr int kExitFailure = 1;
// A usage error, or a destination that is (or, with --recursive, lies inside) the source, or
// whose parent folder does not exist; the subcommands' own results stay below it.
inline constexpr int kExitUsage = 64;
// restore: the file holds no intact original.
inline constexpr int kExitDataError = 65;
// convert: the source folder does not exist or its files cannot be listed; restore: FILE cannot
// be read.
inline constexpr int kExitNoInput = 66;
// convert: the destination folder cannot be made (a file stands there, no permission, a
// read-only file system).
inline constexpr int kExitCannotCreate = 73;
// convert: the log could not be written to standard output; the run stopped safely.
inline constexpr int kExitIoError = 74;
// convert stopped by a signal: 128 + its number, as shells report it (130 for Ctrl+C).
inline constexpr int kExitSignalBase = 128;

}  // namespace kadoro::cli
