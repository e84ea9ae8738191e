// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target: the Exif reader on arbitrary file bytes, through the segment walk and the Exif
// library's wrapper. Besides the sanitizers' checks it holds every date it hands on to a real
// calendar date, as the names built from it need.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "readers/exif_facts.h"

namespace {

bool IsCalendarDate(const std::tm& time) {
    return time.tm_year > 0 && time.tm_year <= 9999 - 1900 && time.tm_mon >= 0 &&
           time.tm_mon <= 11 && time.tm_mday >= 1 && time.tm_mday <= 31 && time.tm_hour >= 0 &&
           time.tm_hour <= 23 && time.tm_min >= 0 && time.tm_min <= 59 && time.tm_sec >= 0 &&
           time.tm_sec <= 59;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kadoro::ExifFacts facts;
    const auto result = kadoro::ReadJpegExif(kadoro::MemoryBytes(std::span(data, size)), facts);
    for (const auto& date : {facts.dateTimeOriginal, facts.dateTimeDigitized}) {
        if (date && !IsCalendarDate(*date)) std::abort();
    }
    if (result != kadoro::ExifReadResult::Read && (facts.dateTimeOriginal || !facts.make.empty())) {
        std::abort();  // facts of a block that was not read
    }
    return 0;
}
