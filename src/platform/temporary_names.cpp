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

// ".kadoro-copy-<pid>-<counter>-<hex>", then "~<reserved target>" where one was reserved. No new
// name of a photograph begins with a dot, and two processes never share such a name.
constexpr std::string_view kPrefix = ".kadoro-copy-";
constexpr char kTargetMark = '~';

// Reads a decimal or hexadecimal number that fills part exactly.
template <typename Number>
bool ReadNumber(std::string_view part, Number& value, int base = 10) {
    if (part.empty() || part.size() > 20) return false;
    const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value, base);
    return error == std::errc() && end == part.data() + part.size();
}

}  // namespace

std::string NewTemporaryName(std::string_view reservedTarget) {
    static std::atomic<unsigned> counter{0};
    const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
    char unique[64];
    std::snprintf(unique, sizeof unique, "%d-%u-%llx", CurrentProcessId(), counter.fetch_add(1),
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
    unsigned long long ticks = 0;
    if (!ReadNumber(name.substr(0, firstDash), parts.ownerProcess) ||
        !ReadNumber(name.substr(firstDash + 1, secondDash - firstDash - 1), counter) ||
        !ReadNumber(name.substr(secondDash + 1), ticks, 16) || name.size() - secondDash - 1 > 6) {
        return std::nullopt;
    }
    return parts;
}

}  // namespace kadoro
