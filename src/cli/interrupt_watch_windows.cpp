// SPDX-License-Identifier: GPL-3.0-or-later
// Turning the console's Ctrl+C, Ctrl+Break and close into a stop request, with
// SetConsoleCtrlHandler.
#include "cli/interrupt_watch.h"

#include <windows.h>

#include <csignal>

namespace kadoro::cli {

struct ConsoleControl {
    static inline std::atomic<InterruptWatch*> active{nullptr};
    // Set when the watch ends, so that a console being closed waits for the run's last commit.
    static inline HANDLE finished = nullptr;

    static BOOL WINAPI OnEvent(DWORD event) {
        InterruptWatch* watch = active.load();
        if (watch == nullptr) return FALSE;
        const int signal = event == CTRL_C_EVENT ? SIGINT : SIGTERM;
        int none = 0;
        watch->signal_.compare_exchange_strong(none, signal);
        watch->stop_.request_stop();
        // Windows ends the process when the handler of a closing console returns; it allows
        // a few seconds, which the run uses to finish the file at hand.
        if (event == CTRL_CLOSE_EVENT || event == CTRL_LOGOFF_EVENT ||
            event == CTRL_SHUTDOWN_EVENT) {
            ::WaitForSingleObject(finished, 4500);
        }
        return TRUE;
    }
};

InterruptWatch::InterruptWatch() {
    ConsoleControl::finished = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    ConsoleControl::active = this;
    ::SetConsoleCtrlHandler(&ConsoleControl::OnEvent, TRUE);
}

InterruptWatch::~InterruptWatch() {
    ::SetConsoleCtrlHandler(&ConsoleControl::OnEvent, FALSE);
    ConsoleControl::active = nullptr;
    if (ConsoleControl::finished != nullptr) ::SetEvent(ConsoleControl::finished);
}

}  // namespace kadoro::cli
