// SPDX-License-Identifier: GPL-3.0-or-later
// File names, paths and log lines as the window shows them: UTF-8, whatever bytes the names hold.
#pragma once

#include <string>
#include <string_view>

namespace kadoro {

// A native file or folder name (bytes) as UTF-8 text: the name itself when it is valid UTF-8,
// else its code page 932 decoding (the Shift-JIS names of old cards and PCs) when every byte
// decodes, else the name with each byte that starts no UTF-8 character shown as U+FFFD. Only
// for showing: file operations keep using the name's bytes.
std::string NameForDisplay(std::string_view name);

// A native path as UTF-8 text, each part between slashes shown as NameForDisplay shows it, so
// that a Shift-JIS name shows in a UTF-8 folder and the other way round.
std::string PathForDisplay(std::string_view path);

// A log line as UTF-8 text. The log's own texts are UTF-8 and the file names in it are their
// native bytes; a line that is valid UTF-8 stays as it is. In any other line, each stretch of
// non-ASCII bytes that is not UTF-8 is read as code page 932 (its trail bytes may be ASCII), and
// shown with U+FFFD for its bad bytes when that does not decode either.
std::string LogLineForDisplay(std::string_view line);

}  // namespace kadoro
