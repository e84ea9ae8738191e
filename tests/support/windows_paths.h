// SPDX-License-Identifier: GPL-3.0-or-later
// Windows tests: std::filesystem paths made from UTF-8 texts and back, never through the ANSI
// code page that a plain std::string would go through.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace kadoro::test {

inline std::filesystem::path PathFromUtf8(std::string_view text) {
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

inline std::string Utf8Text(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

}  // namespace kadoro::test
