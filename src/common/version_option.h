// SPDX-License-Identifier: GPL-3.0-or-later
// The --help and --version options of the Kadoro programs, answered the same way by each before
// anything starts, so that neither needs a display.
#pragma once

#include <cstdio>
#include <string_view>

#include "common/version.h"

namespace kadoro {

enum class InformationOption { None, Help, Version };

// The first of --help, -h and --version among the arguments after the program's name; an
// argument "--" ends the options, so that a file may be named like one.
inline InformationOption AskedInformation(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument(argv[i]);
        if (argument == "--") break;
        if (argument == "--help" || argument == "-h") return InformationOption::Help;
        if (argument == "--version") return InformationOption::Version;
    }
    return InformationOption::None;
}

// Flushes standard output; returns the exit status: 0, or 1 when it could not be written.
inline int FinishInformation() {
    return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
}

// Prints "program version", who holds the copyright and the licence to standard output; returns
// the exit status.
inline int PrintVersion(const char* program) {
    std::printf(
        "%s %s\n"
        "Copyright (C) 2026 The Kadoro developers\n"
        "License GPL-3.0-or-later: GNU GPL version 3 or later "
        "<https://www.gnu.org/licenses/gpl-3.0.html>.\n"
        "This is free software: you are free to change and redistribute it.\n"
        "There is NO WARRANTY, to the extent permitted by law.\n",
        program, kVersion);
    return FinishInformation();
}

// Prints a program's help text to standard output; returns the exit status.
inline int PrintHelp(const char* text) {
    std::fputs(text, stdout);
    return FinishInformation();
}

// Answers --help with the help text or --version; returns the exit status, or -1 when neither
// was asked for and the program goes on.
inline int AnswerInformationOption(int argc, char** argv, const char* program,
                                   const char* helpText) {
    switch (AskedInformation(argc, argv)) {
        case InformationOption::Help:
            return PrintHelp(helpText);
        case InformationOption::Version:
            return PrintVersion(program);
        case InformationOption::None:
            break;
    }
    return -1;
}

}  // namespace kadoro
