// SPDX-License-Identifier: GPL-3.0-or-later
// Calendar fields in UTC through the C library.
#include "platform/utc_time.h"

namespace kadoro {

bool BreakDownUtc(std::time_t seconds, std::tm& calendar) {
    return ::gmtime_r(&seconds, &calendar) != nullptr;
}

}  // namespace kadoro
