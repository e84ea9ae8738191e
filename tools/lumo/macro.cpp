// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the macro texts.
#include "macro.h"

#include <QList>

#include <limits>
#include <optional>

namespace kadoro::lumo {
namespace {

// The cap for ZoomRate numbers. Because Integer holds its running value at the cap after every
// digit, the next step is at most 10^13 + 9, so a long run of digits never overflows int64.
constexpr std::int64_t kZoomHold = 1'000'000'000'000;

// The text between "Name(" and the final ")", when text has that shape.
std::optional<QByteArrayView> Argument(QByteArrayView text, QByteArrayView name) {
    // For example, "zoomrate(150)" against "ZoomRate": open is 8, text[8] is '(' and the last byte
    // is ')', so the 3 bytes "150" from offset 9 come back. Every byte up to the final ')' is
    // kept, other brackets included, and "FileOpen()" gives an empty argument.
    const qsizetype open = name.size();
    if (text.size() < open + 2 || text.at(open) != '(' || text.back() != ')') return std::nullopt;
    if (text.first(open).compare(name, Qt::CaseInsensitive) != 0) return std::nullopt;
    return text.sliced(open + 1, text.size() - open - 2);
}

// A decimal integer with an optional sign, held to ±hold; nothing when it is not one.
std::optional<std::int64_t> Integer(QByteArrayView text, std::int64_t hold) {
    // Only spaces around the whole number go: after the sign nothing is trimmed again, so "- 5"
    // fails at the space.
    text = text.trimmed();
    bool negative = false;
    if (!text.isEmpty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text = text.sliced(1);
    }
    if (text.isEmpty()) return std::nullopt;
    std::int64_t value = 0;
    for (const char digit : text) {
        if (digit < '0' || digit > '9') return std::nullopt;
        // Held after every digit, so value never exceeds hold and a run of nines ends at hold.
        value = std::min(hold, value * 10 + (digit - '0'));
    }
    return negative ? -value : value;
}

Macro ReadSetWindowPos(QByteArrayView argument) {
    SetWindowPos macro;
    const QList<QByteArray> fields = argument.toByteArray().split(',');
    // Exactly six comma-separated fields, or the whole macro is Unknown: "1,2,3" fails here.
    if (fields.size() != static_cast<qsizetype>(macro.values.size())) return Unknown{};
    // One above INT_MAX, so a larger positive number is held at a value that still fails the range
    // check below instead of being cut down into range.
    constexpr std::int64_t kIntHold = std::int64_t{std::numeric_limits<int>::max()} + 1;
    for (std::size_t i = 0; i < macro.values.size(); ++i) {
        const std::optional<std::int64_t> value =
            Integer(fields[static_cast<qsizetype>(i)], kIntHold);
        // One bad field makes the whole macro Unknown; no partial SetWindowPos is returned.
        if (!value || *value > std::numeric_limits<int>::max() ||
            *value < std::numeric_limits<int>::min()) {
            return Unknown{};
        }
        macro.values[i] = static_cast<int>(*value);
    }
    return macro;
}

}  // namespace

Macro ParseMacro(QByteArrayView text) {
    // The path is not trimmed, so spaces inside the brackets stay part of it.
    if (const auto path = Argument(text, "FileOpen")) return FileOpen{path->toByteArray()};
    if (const auto argument = Argument(text, "ZoomRate")) {
        // A number outside ±10^12 is held at the bound, not refused; only a non-number makes
        // Unknown.
        if (const auto percent = Integer(*argument, kZoomHold)) return ZoomRate{*percent};
        return Unknown{};
    }
    if (const auto argument = Argument(text, "Rotate")) {
        const QByteArrayView side = argument->trimmed();
        // Spaces around the side letter are allowed and its case is ignored; any other letter is
        // Unknown.
        if (side.compare("L", Qt::CaseInsensitive) == 0) return Rotate{true};
        if (side.compare("R", Qt::CaseInsensitive) == 0) return Rotate{false};
        return Unknown{};
    }
    if (const auto argument = Argument(text, "SetWindowPos")) return ReadSetWindowPos(*argument);
    return Unknown{};
}

}  // namespace kadoro::lumo
