// SPDX-License-Identifier: GPL-3.0-or-later
// Calendar fields in UTC computed here: the Windows C runtime breaks down only the years 1970 to
// 3000, and the camera clocks' values reach far beyond both ends.
#include "platform/utc_time.h"

#include <cstdint>
#include <limits>

namespace kadoro {
namespace {

// Days since 1970-01-01 to the proleptic Gregorian date, in 400-year eras of 146097 days.
void CivilFromDays(std::int64_t days, std::int64_t& year, int& month, int& day) {
    days += 719468;
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const std::int64_t dayOfEra = days - era * 146097;
    const std::int64_t yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const std::int64_t shiftedMonth = (5 * dayOfYear + 2) / 153;  // March is 0
    day = static_cast<int>(dayOfYear - (153 * shiftedMonth + 2) / 5 + 1);
    month = static_cast<int>(shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9);
    year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
}

bool IsLeapYear(std::int64_t year) {
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

}  // namespace

bool BreakDownUtc(std::time_t seconds, std::tm& calendar) {
    constexpr std::int64_t kSecondsPerDay = 86400;
    const auto count = static_cast<std::int64_t>(seconds);
    std::int64_t days = count / kSecondsPerDay;
    std::int64_t secondOfDay = count % kSecondsPerDay;
    if (secondOfDay < 0) {
        secondOfDay += kSecondsPerDay;
        --days;
    }
    std::int64_t year = 0;
    int month = 0, day = 0;
    CivilFromDays(days, year, month, day);
    if (year - 1900 > std::numeric_limits<int>::max() ||
        year - 1900 < std::numeric_limits<int>::min()) {
        return false;
    }
    constexpr int kDaysBeforeMonth[] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    calendar = std::tm{};
    calendar.tm_year = static_cast<int>(year - 1900);
    calendar.tm_mon = month - 1;
    calendar.tm_mday = day;
    calendar.tm_hour = static_cast<int>(secondOfDay / 3600);
    calendar.tm_min = static_cast<int>(secondOfDay / 60 % 60);
    calendar.tm_sec = static_cast<int>(secondOfDay % 60);
    // 1970-01-01 was a Thursday.
    calendar.tm_wday = static_cast<int>(((days % 7) + 11) % 7);
    calendar.tm_yday =
        kDaysBeforeMonth[month - 1] + day - 1 + (month > 2 && IsLeapYear(year) ? 1 : 0);
    calendar.tm_isdst = 0;
    return true;
}

}  // namespace kadoro
