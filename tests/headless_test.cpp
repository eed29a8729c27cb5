// The headless frontend end to end: the start-up, the menu on both adapters, scripts and errors.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "test_support.hpp"

namespace {

using test_support::Png;
using test_support::run_headless;
using test_support::to_menu;

std::string golden(const std::string& name) {
    return std::string(HOVERLANCE_TEST_DIR) + "/golden/" + name;
}

// Compares a screenshot with its golden image; on a mismatch the actual image is kept in the
// build folder, never beside the golden one.
void expect_golden(const std::string& actual_path, const std::string& name) {
    Png actual, expected;
    ASSERT_TRUE(test_support::read_png(actual_path, actual)) << actual_path;
    ASSERT_TRUE(test_support::read_png(golden(name), expected)) << golden(name);
    const bool same = actual.width == expected.width && actual.height == expected.height &&
                      actual.indices == expected.indices && actual.palette == expected.palette;
    const std::string kept = std::string(HOVERLANCE_TEST_OUTPUT_DIR) + "/" + name + ".actual.png";
    if (!same) {
        std::filesystem::create_directories(HOVERLANCE_TEST_OUTPUT_DIR);
        std::filesystem::copy_file(actual_path, kept,
                                   std::filesystem::copy_options::overwrite_existing);
    }
    EXPECT_TRUE(same) << name << " differs; the actual image is " << kept;
}

TEST(Headless, MenuOnBothAdapters) {
    const struct {
        char key;
        const char* golden;
    } adapters[] = {{'2', "menu_ega.png"}, {'1', "menu_cga.png"}};
    for (const auto& a : adapters) {
        const auto r = run_headless(to_menu(a.key) + "screenshot menu.png\ndump -\nend\n");
        ASSERT_EQ(r.status, 0) << r.err;
        const auto state = nlohmann::json::parse(r.out);
        EXPECT_EQ(state["video_mode"], a.key == '2' ? 0x0D : 4);
        EXPECT_EQ(state["mission_number"], 0);
    }
}

// The screenshots land in the run's own folder; this finds them through a dump of its path.
TEST(Headless, MenuMatchesGoldenImages) {
    for (const auto& [key, name] :
         {std::pair{'2', "menu_ega.png"}, std::pair{'1', "menu_cga.png"}}) {
        const std::string dir = test_support::temp_dir();
        const auto r = run_headless(to_menu(key) + "screenshot " + dir + "/menu.png\nend\n");
        ASSERT_EQ(r.status, 0) << r.err;
        expect_golden(dir + "/menu.png", name);
    }
}

TEST(Headless, MenuIgnoresOtherKeysAndEscLeaves) {
    const std::string dir = test_support::temp_dir();
    const auto r =
        run_headless(to_menu('2') + "screenshot " + dir + "/before.png\n" +
                     "key 0 7 a Z space enter\nwait 500\nscreenshot " + dir + "/after.png\ndump " +
                     dir + "/state.json\nkey esc\nwait 500\n" + "screenshot " + dir + "/dos.png\n");
    EXPECT_EQ(r.status, 0) << r.err;
    Png before, after, dos;
    ASSERT_TRUE(test_support::read_png(dir + "/before.png", before));
    ASSERT_TRUE(test_support::read_png(dir + "/after.png", after));
    EXPECT_EQ(before.indices, after.indices);
    std::ifstream in(dir + "/state.json");
    const auto state = nlohmann::json::parse(in);
    EXPECT_EQ(state["mission_number"], 0);
    // Esc left for DOS at once: the last screenshot was never taken.
    EXPECT_FALSE(test_support::read_png(dir + "/dos.png", dos));
}

TEST(Headless, BlackAndWhiteIsTheCga) {
    const std::string dir = test_support::temp_dir();
    ASSERT_EQ(run_headless(to_menu('1') + "screenshot " + dir + "/cga.png\n").status, 0);
    ASSERT_EQ(run_headless(to_menu('3') + "screenshot " + dir + "/bw.png\n").status, 0);
    Png cga, bw;
    ASSERT_TRUE(test_support::read_png(dir + "/cga.png", cga));
    ASSERT_TRUE(test_support::read_png(dir + "/bw.png", bw));
    EXPECT_EQ(cga.indices, bw.indices);
    EXPECT_EQ(cga.palette, bw.palette);
}

TEST(Headless, StartUpQuestionsOnTheTextScreen) {
    const std::string dir = test_support::temp_dir();
    const auto r = run_headless("screenshot " + dir + "/q1.png\nkey x y\nwait 100\nscreenshot " +
                                dir + "/q2.png\ndump -\n");
    ASSERT_EQ(r.status, 0) << r.err;
    Png q1, q2;
    ASSERT_TRUE(test_support::read_png(dir + "/q1.png", q1));
    ASSERT_TRUE(test_support::read_png(dir + "/q2.png", q2));
    EXPECT_EQ(q1.width, 640);           // the 80 x 25 text screen
    EXPECT_NE(q1.indices, q2.indices);  // 'y' answered the first question, 'x' was ignored
    EXPECT_EQ(nlohmann::json::parse(r.out)["joystick_present"], 1);
}

TEST(Headless, SameScriptSameBytes) {
    const std::string dir = test_support::temp_dir();
    const std::string script = to_menu('2') + "key 1\nwait 3000\nkey \\\nwait 5000\n";
    ASSERT_EQ(
        run_headless(script + "screenshot " + dir + "/a.png\ndump " + dir + "/a.json\n").status, 0);
    ASSERT_EQ(
        run_headless(script + "screenshot " + dir + "/b.png\ndump " + dir + "/b.json\n").status, 0);
    auto bytes = [](const std::string& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    EXPECT_FALSE(bytes(dir + "/a.json").empty());
    EXPECT_EQ(bytes(dir + "/a.png"), bytes(dir + "/b.png"));
    EXPECT_EQ(bytes(dir + "/a.json"), bytes(dir + "/b.json"));
}

TEST(Headless, FrameCommandStopsAtTheKeyStep) {
    const auto r =
        run_headless(to_menu('2') + "key 1\nwait 500\nkey \\\nframe 5\ndump -\nframe 6\ndump -\n");
    ASSERT_EQ(r.status, 0) << r.err;
    std::istringstream out(r.out);
    nlohmann::json first, second;
    out >> first >> second;
    EXPECT_EQ(first["frame_count"], 5);
    EXPECT_EQ(second["frame_count"], 6);
}

TEST(Headless, MalformedScriptsAreRefusedBeforeAnythingRuns) {
    const struct {
        const char* script;
        const char* message;
    } cases[] = {
        {"key n\nwait soon\n", "script.txt:3: wait needs one whole number"},
        {"# fine\n\nkey nope\n", "script.txt:4: unknown key name 'nope'"},
        {"fly 3\n", "script.txt:2: unknown command 'fly'"},
        {"key\n", "script.txt:2: key needs at least one key name"},
        {"hold up 0\n", "script.txt:2: hold needs a number of frames of at least 1"},
        {"stick 1 2 7\n", "script.txt:2: stick needs X and Y counts (0..65535) and BUTTONS (0..3)"},
        {"screenshot\n", "script.txt:2: screenshot needs one file name"},
        {"speaker a b\n", "script.txt:2: speaker needs one file name"},
        {"end now\n", "script.txt:2: end takes nothing"},
        {"frame 70000\n", "script.txt:2: frame numbers run from 0 to 65535"},
    };
    for (const auto& c : cases) {
        const auto r = run_headless(std::string("dump -\n") + c.script);
        EXPECT_EQ(r.status, 2) << c.script;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_TRUE(r.out.empty()) << "the run started before the script was refused";
    }
}

TEST(Headless, BadCommandLinesExitTwo) {
    const char* cases[] = {"--clock 25:00:00", "--bogus", "--clock noon", "--wav"};
    for (const char* extra : cases) {
        EXPECT_EQ(run_headless("end\n", extra).status, 2) << extra;
    }
}

TEST(Headless, ScriptFromStandardInput) {
    const std::string dir = test_support::temp_dir();
    const std::string command =
        std::string("printf 'key n\\nkey 2\\nwait 100\\ndump -\\nend\\n' | '") + HOVERLANCE_BINARY +
        "' --headless --script - > " + dir + "/out.json";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::ifstream in(dir + "/out.json");
    EXPECT_EQ(nlohmann::json::parse(in)["video_mode"], 0x0D);
}

TEST(Headless, ClockOptionSetsTheTimeOfDay) {
    const auto r = run_headless("dump -\n", "--clock 23:59:58.50");
    ASSERT_EQ(r.status, 0) << r.err;
    const auto t = nlohmann::json::parse(r.out)["machine"]["time_of_day"];
    EXPECT_EQ(t[0], 23);
    EXPECT_EQ(t[1], 59);
    EXPECT_EQ(t[2], 58);
    EXPECT_GE(t[3], 50);
    EXPECT_LE(t[3], 55);
}

}  // namespace
