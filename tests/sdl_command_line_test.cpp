// The window build's command line as a player meets it: its help, and its options refused
// where they would do nothing.
#include <gtest/gtest.h>

#include <string>

#include "test_support.hpp"

namespace {

// --help reads as a player reads it: groups, FILE and N for what an option takes, ranges in
// words, and a last line saying where more is.
TEST(CommandLine, HelpIsGroupedAndEndsWithWhereMoreIs) {
    const test_support::RunResult r = test_support::run_command("", "--help");
    EXPECT_EQ(r.status, 0);
    for (const char* want :
         {"In the window:", "Recording and replays:", "Headless (no window", "--replay FILE",
          "--scale N ", "1 to 8, default 3", "--volume N ", "0 to 100, default 40",
          "--adapter ask|cga|ega|mono", "--joystick ask|yes|no", "Ctrl+F1"}) {
        EXPECT_NE(r.out.find(want), std::string::npos) << want << " in\n" << r.out;
    }
    for (const char* unwanted : {"INT", "TEXT", "[1 - 8]"}) {
        EXPECT_EQ(r.out.find(unwanted), std::string::npos) << unwanted << " in\n" << r.out;
    }
    const std::string last = r.out.substr(r.out.rfind('\n', r.out.size() - 2) + 1);
    EXPECT_NE(last.find("man 6 hoverlance"), std::string::npos) << last;
    EXPECT_NE(last.find("hoverlance.toml"), std::string::npos) << last;
}

// An option of the window's with --headless is refused by its name, not dropped unseen.
TEST(CommandLine, HeadlessRefusesTheWindowsOptionsByName) {
    for (const char* option : {"--fullscreen", "--scale 2", "--adapter ega", "--volume 10"}) {
        const test_support::RunResult r = test_support::run_command(
            "end\n", std::string("--headless --script script.txt ") + option);
        EXPECT_EQ(r.status, 2) << option;
        const std::string name = std::string(option).substr(0, std::string(option).find(' '));
        EXPECT_NE(r.err.find(name + " is for the window; --headless has none"), std::string::npos)
            << r.err;
    }
}

}  // namespace
