// SPDX-License-Identifier: GPL-3.0-or-later
// Sets TZ for one test and puts the previous value back afterwards. On Windows this sets the C
// runtime's zone only: Windows computes file times in the system's zone, which a process cannot
// change, so the Windows test run starts every test with TZ=JST-9, the zone of the tests that check
// local file times.
#pragma once

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace kadoro::test {

class ScopedTimeZone {
public:
    // A POSIX TZ text such as "JST-9", which needs no time-zone database.
    explicit ScopedTimeZone(const char* zone) {
        if (const char* current = std::getenv("TZ")) saved_ = current;
        Set(zone);
    }
    ~ScopedTimeZone() { Set(saved_ ? saved_->c_str() : nullptr); }
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

private:
    static void Set(const char* zone) {
#ifdef _WIN32
        ::_putenv_s("TZ", zone ? zone : "");
        ::_tzset();
#else
        zone ? ::setenv("TZ", zone, 1) : ::unsetenv("TZ");
        ::tzset();
#endif
    }

    std::optional<std::string> saved_;
};

}  // namespace kadoro::test
