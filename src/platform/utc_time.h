// SPDX-License-Identifier: GPL-3.0-or-later
// Breaking a count of seconds since 1970 down into calendar fields in Coordinated Universal Time.
#pragma once

#include <ctime>

namespace kadoro {

// Fills year (since 1900), month, day, hour, minute, second, weekday and day of the year, with
// no daylight saving. False when the year does not fit an int.
bool BreakDownUtc(std::time_t seconds, std::tm& calendar);

}  // namespace kadoro
