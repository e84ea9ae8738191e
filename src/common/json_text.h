// SPDX-License-Identifier: GPL-3.0-or-later
// Texts in JSON: string literals for names that may be any bytes.
#pragma once

#include <string>
#include <string_view>

namespace kadoro {

// text as a JSON string literal, quotes included. Quote, backslash and every control character
// are escaped (\n, \t and the like by their short escapes, the others as \u00XX); every byte
// that is no part of well-formed UTF-8 (IsValidUtf8's rule) becomes U+FFFD, since a JSON text is
// UTF-8 throughout.
std::string JsonString(std::string_view text);

// Every byte of text as two lower-case hexadecimal digits: a name that is no UTF-8 kept exactly.
std::string HexBytes(std::string_view text);

}  // namespace kadoro
