// SPDX-License-Identifier: GPL-3.0-or-later
// kadoro-cli's console on Windows: the log is UTF-8, so the console is set to show UTF-8 while
// the program runs and given back its own code page afterwards.
#include <windows.h>

namespace {

class Utf8Console {
public:
    Utf8Console() : previous_(::GetConsoleOutputCP()) {
        if (previous_ != 0) ::SetConsoleOutputCP(CP_UTF8);
    }
    ~Utf8Console() {
        if (previous_ != 0) ::SetConsoleOutputCP(previous_);
    }
    Utf8Console(const Utf8Console&) = delete;
    Utf8Console& operator=(const Utf8Console&) = delete;

private:
    UINT previous_;  // 0 without a console: output goes to a file or a pipe as it is
};

// Linked into the executable itself, so that it is set up before main and given back after.
const Utf8Console utf8Console;

}  // namespace
