// SPDX-License-Identifier: GPL-3.0-or-later
// Prints a Settings value field by field in test failures.
#pragma once

#include <ostream>

#include "app/settings_file.h"

namespace kadoro {

inline void PrintTo(const Settings& settings, std::ostream* os) {
    *os << "{saveState " << settings.saveState << ", source '" << settings.sourceDrive << "' '"
        << settings.sourceFolder << "', destination "
        << (settings.destinationDrive ? "'" + *settings.destinationDrive + "'" : "(no drive)")
        << " '" << settings.destinationFolder << "', scheme " << settings.scheme
        << ", skipIdentical " << settings.skipIdentical << ", toJpeg " << settings.toJpeg << "}";
}

}  // namespace kadoro
