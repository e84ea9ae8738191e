// SPDX-License-Identifier: GPL-3.0-or-later
// The manual page of kadoro-cli against the program: the options, the schemes and the exit
// statuses that --help lists, and every example name, which the program must give.
#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli_runner.h"
#include "cli/exit_codes.h"
#include "support/fixture_files.h"
#include "support/j6i_fixture.h"
#include "support/jpeg_fixture.h"
#include "support/temp_folder.h"

namespace kadoro {
namespace {

using Lines = std::vector<std::string>;

// The page's roff source as text: escapes for the hyphen, the zero-width space and the font
// changes taken out.
std::string Unescape(std::string line) {
    static const std::regex kFontChange(R"(\\f[BIRP])");
    line = std::regex_replace(line, kFontChange, "");
    std::string text;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '\\' && i + 1 < line.size() && (line[i + 1] == '-' || line[i + 1] == '&')) {
            if (line[i + 1] == '-') text += '-';
            ++i;
        } else if (line[i] != '"') {
            text += line[i];
        }
    }
    return text;
}

// The source lines of one section (after ".SH NAME", up to the next ".SH").
Lines PageSection(const std::string& name) {
    std::ifstream page(KADORO_CLI_MAN_PAGE);
    EXPECT_TRUE(page.is_open()) << KADORO_CLI_MAN_PAGE;
    Lines lines;
    bool inSection = false;
    for (std::string line; std::getline(page, line);) {
        if (line.starts_with(".SH ")) {
            inSection = Unescape(line.substr(4)) == name;
        } else if (inSection) {
            lines.push_back(line);
        }
    }
    EXPECT_FALSE(lines.empty()) << "no section " << name;
    return lines;
}

// A macro line's text without the macro.
std::string MacroText(const std::string& line) {
    const auto space = line.find(' ');
    return space == std::string::npos ? "" : Unescape(line.substr(space + 1));
}

std::set<std::string> OptionsIn(const std::string& text) {
    static const std::regex kOption(R"((?:^|[\s,|\[])(--?(?:[a-z][a-z-]*)?))");
    std::set<std::string> options;
    for (auto match = std::sregex_iterator(text.begin(), text.end(), kOption);
         match != std::sregex_iterator(); ++match) {
        options.insert((*match)[1]);
    }
    return options;
}

std::set<int> NumbersIn(const std::string& text) {
    static const std::regex kNumber(R"(\b\d+\b)");
    std::set<int> numbers;
    for (auto match = std::sregex_iterator(text.begin(), text.end(), kNumber);
         match != std::sregex_iterator(); ++match) {
        numbers.insert(std::stoi(match->str()));
    }
    return numbers;
}

std::string Help() {
    const auto result = test::RunCli({"--help"});
    EXPECT_EQ(result.exitStatus, 0);
    return result.out;
}

TEST(ManualPageTest, ListsTheOptionsOfTheHelp) {
    std::set<std::string> helpOptions;
    std::istringstream help(Help());
    for (std::string line; std::getline(help, line);) {
        // Option lines start with two blanks and a hyphen; the text after the option names
        // starts after two blanks more.
        if (!line.starts_with("  -")) continue;
        const auto names = OptionsIn(line.substr(0, line.find("  ", 2)));
        helpOptions.insert(names.begin(), names.end());
    }
    std::set<std::string> pageOptions;
    const Lines options = PageSection("OPTIONS");
    for (std::size_t i = 0; i + 1 < options.size(); ++i) {
        if (options[i] != ".TP") continue;
        const auto names = OptionsIn(MacroText(options[i + 1]));
        pageOptions.insert(names.begin(), names.end());
    }
    EXPECT_EQ(pageOptions, helpOptions);
    EXPECT_TRUE(helpOptions.contains("--dry-run"));
}

TEST(ManualPageTest, ListsTheExitStatusesOfTheHelp) {
    const std::string help = Help();
    const auto exitStatuses = help.find("Exit status of convert:");
    ASSERT_NE(exitStatuses, std::string::npos);
    const std::set<int> helpStatuses =
        NumbersIn(help.substr(exitStatuses, help.find("See kadoro-cli(1)") - exitStatuses));

    std::string pageText;
    for (const std::string& line : PageSection("EXIT STATUS")) {
        pageText += (line.starts_with(".") ? MacroText(line) : Unescape(line)) + "\n";
    }
    const std::set<int> pageStatuses = NumbersIn(pageText);
    EXPECT_EQ(pageStatuses, helpStatuses);
    for (const int status : {cli::kExitSuccess, cli::kExitFailure, cli::kExitUsage,
                             cli::kExitNoInput, cli::kExitCannotCreate, cli::kExitIoError,
                             cli::kExitSignalBase + SIGINT, cli::kExitSignalBase + SIGTERM}) {
        EXPECT_TRUE(pageStatuses.contains(status)) << status;
    }
}

// Each scheme as the page shows it: its number, the text of the scheme list and the example
// names, a .J6I one and a .JPG one.
struct PageScheme {
    std::string itemText;
    Lines examples;
};

std::map<int, PageScheme> PageSchemes() {
    std::map<int, PageScheme> schemes;
    const Lines lines = PageSection("NAMING SCHEMES");
    for (std::size_t i = 0; i + 2 < lines.size(); ++i) {
        if (lines[i] != ".TP" || !lines[i + 1].starts_with(".B ")) continue;
        PageScheme& scheme = schemes[std::stoi(MacroText(lines[i + 1]))];
        scheme.itemText = Unescape(lines[i + 2]);
        for (std::size_t j = i + 3; j < lines.size() && lines[j] != ".TP"; ++j) {
            if (!lines[j].starts_with(".")) scheme.examples.push_back(Unescape(lines[j]));
        }
    }
    return schemes;
}

TEST(ManualPageTest, ListsTheSchemesOfTheHelp) {
    const std::map<int, PageScheme> schemes = PageSchemes();
    ASSERT_EQ(schemes.size(), 11u);
    const std::string help = Help();
    for (const auto& [number, scheme] : schemes) {
        char line[128];
        std::snprintf(line, sizeof line, "\n               %2d  %s\n", number,
                      scheme.itemText.c_str());
        EXPECT_NE(help.find(line), std::string::npos) << "scheme " << number;
    }
}

TEST(ManualPageTest, ExampleNamesAreTheNamesTheProgramGives) {
    // The images the page describes: P0000012.J6I shot 1997-11-23 14:05:09, and PICT0034.JPG
    // from an OLYMPUS camera, 640x480, shot 1998-07-04 10:30:15 UTC.
    test::TempFolder folder;
    const std::string source = folder.MakeFolder("card");
    const std::string destination = folder.MakeFolder("out");
    test::WriteJ6iFile(source + "/P0000012.J6I");
    test::WriteJpegWithCameraText(
        source + "/PICT0034.JPG",
        test::CameraTextBlock("OLYMPUS", {"TimeDate=899548215", "ImageSize=640-480"}));

    const std::map<int, PageScheme> schemes = PageSchemes();
    ASSERT_EQ(schemes.size(), 11u);
    for (const auto& [number, scheme] : schemes) {
        const auto result =
            test::RunCli({"convert", "--dry-run", "--scheme", std::to_string(number), source,
                          destination, "P0000012.J6I", "PICT0034.JPG"});
        ASSERT_EQ(result.exitStatus, 0) << result.err;
        Lines names;
        for (const std::string& line : result.outLines()) {
            if (line.starts_with("新名[")) names.push_back(line.substr(7, line.size() - 8));
        }
        EXPECT_EQ(scheme.examples, names) << "scheme " << number;
    }
}

}  // namespace
}  // namespace kadoro
