// The --version option, answered the same way by every Kadoro program before anything starts.
#pragma once

#include <cstdio>
#include <string_view>

#include "common/version.h"

namespace kadoro {

// Whether any argument after the program's name is --version.
inline bool AsksForVersion(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::string_view(argv[i]) == "--version") return true;
    }
    return false;
}

// Prints "program version" to standard output; returns the exit status: 0, or 1 when it could
// not be written.
inline int PrintVersion(const char* program) {
    std::printf("%s %s\n", program, kVersion);
    return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
}

}  // namespace kadoro
