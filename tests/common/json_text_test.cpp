// SPDX-License-Identifier: GPL-3.0-or-later
// JSON string literals of names that may hold any bytes.
#include "common/json_text.h"

#include <gtest/gtest.h>

#include "common/cp932_decoding.h"

#include <string>

namespace kadoro {
namespace {

// One row: the raw bytes, the exact JSON literal (quotes included) that JsonString must produce,
// and whether IsValidUtf8 accepts the bytes. PrintTo prints only the row's name.
struct JsonCase {
    const char* name;
    std::string text;
    std::string json;
    bool validUtf8;
    friend void PrintTo(const JsonCase& c, std::ostream* os) { *os << c.name; }
};

class JsonStringTest : public testing::TestWithParam<JsonCase> {};

// Both functions see the same bytes, so the rows that keep multibyte text raw in the JSON are
// exactly the rows marked valid.
TEST_P(JsonStringTest, EscapesAsJsonAndTellsWellFormedUtf8) {
    EXPECT_EQ(JsonString(GetParam().text), GetParam().json);
    EXPECT_EQ(IsValidUtf8(GetParam().text), GetParam().validUtf8);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, JsonStringTest,
    testing::Values(
        JsonCase{"Plain", "P0000001.J6I", "\"P0000001.J6I\"", true},
        JsonCase{"Empty", "", "\"\"", true},
        JsonCase{"QuoteAndBackslash", "a\"b\\c", "\"a\\\"b\\\\c\"", true},
        JsonCase{"NewlineInAName", "P1\nP2.J6I", "\"P1\\nP2.J6I\"", true},
        JsonCase{"ShortEscapes", "\b\f\r\t", "\"\\b\\f\\r\\t\"", true},
        JsonCase{"OtherControlCharacters", std::string("\x01\x1f\0x", 4),
                 "\"\\u0001\\u001f\\u0000x\"", true},
        JsonCase{"DeleteStaysAsItIs", "\x7f", "\"\x7f\"", true},
        JsonCase{"JapaneseStaysAsItIs", "旧名.j6i", "\"旧名.j6i\"", true},
        JsonCase{"FourByteCharacter", "\xf0\x9f\x93\xb7", "\"\xf0\x9f\x93\xb7\"", true},
        JsonCase{"Cp932Bytes", "\x83\x4a\x83\x81.J6I", "\"\\ufffdJ\\ufffd\\ufffd.J6I\"", false},
        JsonCase{"Latin1Byte", "caf\xe9", "\"caf\\ufffd\"", false},
        JsonCase{"CutOffSequence", "\xe6\x97", "\"\\ufffd\\ufffd\"", false},
        JsonCase{"OverlongSlash", "\xc0\xaf", "\"\\ufffd\\ufffd\"", false},
        JsonCase{"Surrogate", "\xed\xa0\x80", "\"\\ufffd\\ufffd\\ufffd\"", false},
        JsonCase{"BeyondUnicode", "\xf4\x90\x80\x80", "\"\\ufffd\\ufffd\\ufffd\\ufffd\"", false}),
    [](const auto& info) { return std::string(info.param.name); });

// Unlike JsonString, HexBytes keeps every byte as two lowercase hex digits, the newline and the
// zero byte included. The input is built with an explicit length of 5 so the zero byte is not cut
// off.
TEST(HexBytesTest, KeepsEveryByte) {
    EXPECT_EQ(HexBytes(std::string("\x8e\xca\n\0A", 5)), "8eca0a0041");
    EXPECT_EQ(HexBytes(""), "");
}

}  // namespace
}  // namespace kadoro
