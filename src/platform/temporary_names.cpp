// SPDX-License-Identifier: GPL-3.0-or-later
// The names of the staging temporaries: made, and read back.
#include "platform/temporary_names.h"

#include <atomic>
#include <charconv>
#include <chrono>
#include <cstdio>

#include "platform/path_text.h"
#include "platform/process_id.h"

namespace kadoro {
namespace {

// ".kadoro-copy-<pid>-<counter>-<hex>", then "~<reserved target>" where one was reserved. The
// pid and the counter are decimal without leading zeros, the hex part exactly six lowercase
// digits, as NewTemporaryName writes them: a cleanup removes only names of exactly that form, so a
// file of someone else's that merely resembles one is never taken for a temporary. No new name of
// a photograph begins with a dot, and two processes never share such a name.
constexpr std::string_view kPrefix = ".kadoro-copy-";
constexpr char kTargetMark = '~';
constexpr std::size_t kHexDigits = 6;

bool IsDecimalDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsLowerHexDigit(char c) {
    return IsDecimalDigit(c) || (c >= 'a' && c <= 'f');
}

// Reads a decimal number that fills part exactly and is written as printf writes it: digits
// only, no sign, no leading zero but for zero itself.
template <typename Number>
bool ReadCanonicalDecimal(std::string_view part, Number& value) {
    if (part.empty() || part.size() > 20 || (part.size() > 1 && part.front() == '0')) return false;
    for (const char c : part) {
        if (!IsDecimalDigit(c)) return false;
    }
    const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
    return error == std::errc() && end == part.data() + part.size();
}

bool IsRandomPart(std::string_view part) {
    if (part.size() != kHexDigits) return false;
    for (const char c : part) {
        if (!IsLowerHexDigit(c)) return false;
    }
    return true;
}

}  // namespace

std::string NewTemporaryName(std::string_view reservedTarget) {
    static std::atomic<unsigned> counter{0};
    const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
    char unique[64];
    std::snprintf(unique, sizeof unique, "%d-%u-%06llx", CurrentProcessId(), counter.fetch_add(1),
                  static_cast<unsigned long long>(ticks) & 0xffffffULL);
    std::string name = std::string(kPrefix) + unique;
    // A name too long for the file system records no reservation; that reservation then stays
    // behind a kill, empty, as the only trace.
    if (!reservedTarget.empty() && name.size() + 1 + reservedTarget.size() <= 255) {
        name += kTargetMark;
        name += reservedTarget;
    }
    return name;
}

std::optional<TemporaryNameParts> ParseTemporaryName(std::string_view name) {
    if (!name.starts_with(kPrefix)) return std::nullopt;
    name.remove_prefix(kPrefix.size());
    TemporaryNameParts parts;
    const auto mark = name.find(kTargetMark);
    if (mark != std::string_view::npos) {
        parts.reservedTarget = std::string(name.substr(mark + 1));
        if (parts.reservedTarget.empty() ||
            FileNamePart(parts.reservedTarget) != parts.reservedTarget ||
            parts.reservedTarget == "." || parts.reservedTarget == "..") {
            return std::nullopt;
        }
        name = name.substr(0, mark);
    }
    const auto firstDash = name.find('-');
    const auto secondDash = name.find('-', firstDash == std::string_view::npos ? 0 : firstDash + 1);
    if (firstDash == std::string_view::npos || secondDash == std::string_view::npos) {
        return std::nullopt;
    }
    unsigned counter = 0;
    if (!ReadCanonicalDecimal(name.substr(0, firstDash), parts.ownerProcess) ||
        parts.ownerProcess <= 0 ||
        !ReadCanonicalDecimal(name.substr(firstDash + 1, secondDash - firstDash - 1), counter) ||
        !IsRandomPart(name.substr(secondDash + 1))) {
        return std::nullopt;
    }
    return parts;
}

}  // namespace kadoro
