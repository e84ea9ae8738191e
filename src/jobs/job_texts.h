// SPDX-License-Identifier: GPL-3.0-or-later
// The closing texts of a background job stopped before its end: what it was, after how many of
// how many files it stopped. Each takes the count and the number done, in that order.
#pragma once

namespace kadoro::texts {

inline constexpr const char* kConversionStopped =
    "変換を中止しました. %zu 件中 %zu 件を処理しました.";
inline constexpr const char* kCopyStopped = "コピーを中止しました. %zu 件中 %zu 件を処理しました.";
inline constexpr const char* kMoveStopped = "移動を中止しました. %zu 件中 %zu 件を処理しました.";

}  // namespace kadoro::texts
