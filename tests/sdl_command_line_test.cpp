// The window build's command line as a player meets it: its help, its options refused where
// they would do nothing or with a value they cannot take, and winning over the settings file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <list>
#include <string>
#include <vector>

#include "frontends/sdl/setting_options.hpp"
#include "frontends/sdl/settings.hpp"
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

// A value an option cannot take is refused by the option's name, with status 2, before any
// window opens.
TEST(CommandLine, ValuesOutOfTheirRangeAreRefusedByName) {
    const struct {
        const char* args;
        const char* names;
    } cases[] = {
        {"--scaling bogus", "--scaling"},
        {"--volume 101", "--volume"},
        {"--scale 9", "--scale"},
        {"--adapter vga", "--adapter"},
        {"--record a.replay --replay b.replay", "--record and --replay"},
        {"--script s.txt", "--script needs --headless"},
        {"--wav a.wav", "--wav needs --headless"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        const test_support::RunResult r = test_support::run_command("", c.args);
        EXPECT_EQ(r.status, 2) << r.err;
        EXPECT_NE(r.err.find(c.names), std::string::npos) << r.err;
    }
}

// The command line wins over the settings file, setting by setting: what it does not give stays
// as the file has it.
TEST(CommandLine, OptionsWinOverTheSettingsFile) {
    const std::filesystem::path dir =
        testing::TempDir() + "hoverlance_options_" + std::to_string(getpid());
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "hoverlance.toml").string();
    std::ofstream(path) << "scaling = \"integer\"\nvolume = 80\nmute = true\n";
    sdl_frontend::SettingsFile file(path);
    sdl_frontend::Settings settings;
    std::vector<std::string> problems;
    file.load(settings, problems);
    ASSERT_TRUE(problems.empty()) << problems.front();
    ASSERT_EQ(settings.window.scaling, sdl_frontend::Scaling::integer);

    CLI::App app;
    std::list<sdl_frontend::SettingOption> options;
    sdl_frontend::add_setting_options(app, options, "In the window");
    std::vector<std::string> args = {"--volume", "30", "--scaling", "nearest"};
    std::reverse(args.begin(), args.end());  // CLI11 takes them last first
    app.parse(args);
    for (const auto& [setting, value] : sdl_frontend::overrides_of(options)) {
        setting->set(settings, value);
    }
    EXPECT_EQ(settings.window.scaling, sdl_frontend::Scaling::nearest);
    EXPECT_EQ(settings.volume, 30);
    EXPECT_TRUE(settings.mute);  // the file's, which the command line did not give
    std::filesystem::remove_all(dir);
}

}  // namespace
