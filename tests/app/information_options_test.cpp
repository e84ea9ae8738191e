// SPDX-License-Identifier: GPL-3.0-or-later
// --help and --version of the three programs, run as a user runs them and without a display:
// each answers on standard output and exits 0 before any window system is asked for.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/run_command.h"

namespace kadoro {
namespace {

struct InformationCase {
    const char* name;
    const char* program;
    std::vector<std::string> arguments;
    const char* firstLine;  // the whole first line printed
    const char* alsoPrinted;
    friend void PrintTo(const InformationCase& c, std::ostream* os) { *os << c.name; }
};

class InformationOptionTest : public testing::TestWithParam<InformationCase> {};

TEST_P(InformationOptionTest, IsAnsweredWithoutADisplay) {
    const InformationCase& c = GetParam();
    // No display of any kind: a program that started Qt's window system here would fail.
    std::vector<std::string> command = {
        "env", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", "-u", "QT_QPA_PLATFORM", c.program};
    command.insert(command.end(), c.arguments.begin(), c.arguments.end());
    const test::CommandResult result = test::RunCommand(command);
    EXPECT_EQ(result.exitStatus, 0) << result.output;
    EXPECT_EQ(result.output.substr(0, result.output.find('\n')), c.firstLine) << result.output;
    EXPECT_NE(result.output.find(c.alsoPrinted), std::string::npos) << result.output;
}

const char* const kLicence = "License GPL-3.0-or-later";

INSTANTIATE_TEST_SUITE_P(
    Programs, InformationOptionTest,
    testing::Values(
        InformationCase{
            "kadoro_version", KADORO_PATH, {"--version"}, "kadoro " KADORO_VERSION, kLicence},
        InformationCase{
            "kadoro_help", KADORO_PATH, {"--help"}, "usage: kadoro [QT_OPTION...]", "--version"},
        InformationCase{"kadoro_short_help_after_a_qt_option",
                        KADORO_PATH,
                        {"-style", "fusion", "-h"},
                        "usage: kadoro [QT_OPTION...]",
                        "KADORO.INI"},
        InformationCase{
            "lumo_version", KADORO_LUMO_PATH, {"--version"}, "lumo " KADORO_VERSION, kLicence},
        InformationCase{
            "lumo_help", KADORO_LUMO_PATH, {"--help"}, "usage: lumo [FILE]", "--version"},
        InformationCase{
            "cli_version", KADORO_CLI_PATH, {"--version"}, "kadoro-cli " KADORO_VERSION, kLicence}),
    [](const testing::TestParamInfo<InformationCase>& info) { return info.param.name; });

}  // namespace
}  // namespace kadoro
