// SPDX-License-Identifier: GPL-3.0-or-later
// The macro texts lumo understands, read from the bytes the window sends.
#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <array>
#include <cstdint>
#include <variant>

namespace kadoro::lumo {

// "FileOpen(" path ")": the path is every byte between, as sent (spaces, newlines, brackets and
// bytes that are not UTF-8 included).
struct FileOpen {
    QByteArray path;
};
// "ZoomRate(" integer ")": the percentage as sent, held to ±10^12 when it is larger.
struct ZoomRate {
    std::int64_t percent = 100;
};
// "Rotate(L)" or "Rotate(R)".
struct Rotate {
    bool left = false;
};
// "SetWindowPos(a,x,y,w,h,f)": lumo places its window at x, y with size w × h.
struct SetWindowPos {
    std::array<int, 6> values{};
};
struct Unknown {};

using Macro = std::variant<Unknown, FileOpen, ZoomRate, Rotate, SetWindowPos>;

// Names are matched without regard to case; spaces around numbers are allowed. Anything else,
// or a number SetWindowPos cannot hold in an int, is Unknown.
Macro ParseMacro(QByteArrayView text);

}  // namespace kadoro::lumo
