// The headless frontend end to end: the start-up, the menu on both adapters, scripts and errors.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "frontends/headless/script.hpp"
#include "test_support.hpp"

namespace {

using test_support::file_text;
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

// A run refused before it started (status 2) or stopped where it could not go on (status 1),
// with `message` in one bounded line on standard error.
void expect_reported(const test_support::RunResult& r, int status, const std::string& message) {
    EXPECT_EQ(r.status, status) << r.err;
    EXPECT_NE(r.err.find(message), std::string::npos) << r.err;
    EXPECT_LT(r.err.size(), 200u) << "one bounded line: " << r.err.substr(0, 200);
    if (status == 2) {
        EXPECT_TRUE(r.out.empty()) << "the run started before it was refused";
    }
}

// Each adapter's menu, its state and its picture against the golden image.
TEST(Headless, MenuOnBothAdapters) {
    const struct {
        char key;
        int video_mode;
        const char* golden;
    } adapters[] = {{'2', 0x0D, "menu_ega.png"}, {'1', 4, "menu_cga.png"}};
    for (const auto& a : adapters) {
        SCOPED_TRACE(a.golden);
        const auto r = run_headless(to_menu(a.key) + "screenshot menu.png\ndump -\nend\n");
        ASSERT_EQ(r.status, 0) << r.err;
        const auto state = nlohmann::json::parse(r.out);
        EXPECT_EQ(state["video_mode"], a.video_mode);
        EXPECT_EQ(state["mission_number"], 0);
        expect_golden(r.dir + "/menu.png", a.golden);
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
    const auto cga = run_headless(to_menu('1') + "screenshot menu.png\n");
    const auto bw = run_headless(to_menu('3') + "screenshot menu.png\n");
    ASSERT_EQ(cga.status, 0) << cga.err;
    ASSERT_EQ(bw.status, 0) << bw.err;
    const Png cga_menu = cga.picture("menu.png");
    const Png bw_menu = bw.picture("menu.png");
    EXPECT_EQ(cga_menu.indices, bw_menu.indices);
    EXPECT_EQ(cga_menu.palette, bw_menu.palette);
}

TEST(Headless, StartUpQuestionsOnTheTextScreen) {
    const auto r =
        run_headless("screenshot q1.png\nkey x y\nwait 100\nscreenshot q2.png\ndump -\n");
    ASSERT_EQ(r.status, 0) << r.err;
    const Png q1 = r.picture("q1.png");
    const Png q2 = r.picture("q2.png");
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
    EXPECT_FALSE(file_text(dir + "/a.json").empty());
    EXPECT_EQ(file_text(dir + "/a.png"), file_text(dir + "/b.png"));
    EXPECT_EQ(file_text(dir + "/a.json"), file_text(dir + "/b.json"));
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

// A state saved at one frame's key step and loaded at a later one puts the flight back where
// it stood (the file the window and the page save and load); elsewhere than at a key step, or
// from a file that is no state, the run stops and says why.
TEST(Headless, StatesSavedAndLoadedAtAFramesKeyStep) {
    std::filesystem::create_directories(HOVERLANCE_TEST_OUTPUT_DIR);
    const std::string state = std::string(HOVERLANCE_TEST_OUTPUT_DIR) + "/headless_test.state";
    const auto r = run_headless(to_menu('2') + "key 1\nwait 500\nkey \\\nframe 5\ndump -\n" +
                                "save-state " + state + "\nkey +\nkey +\nframe 40\ndump -\n" +
                                "load-state " + state + "\ndump -\n");
    ASSERT_EQ(r.status, 0) << r.err;
    std::istringstream out(r.out);
    nlohmann::json saved, later, loaded;
    out >> saved >> later >> loaded;
    EXPECT_NE(later["engine_rpm"], saved["engine_rpm"]);
    for (const char* field : {"frame_count", "engine_rpm", "rotor_rpm", "heli_x", "fuel"}) {
        EXPECT_EQ(loaded[field], saved[field]) << field;
    }

    std::ofstream(state, std::ios::binary) << "not a state";
    const struct {
        std::string script;
        int status;
        const char* message;
    } refused[] = {
        {to_menu('2') + "save-state " + state + "\n", 1, "at a flight frame's key step"},
        {to_menu('2') + "key 1\nwait 500\nkey \\\nframe 5\nload-state " + state + "\n", 1,
         "headless_test.state: "},
        // only a regular file is read as a state: a device would never end
        {to_menu('2') + "key 1\nwait 500\nkey \\\nframe 5\nload-state /dev/zero\n", 1,
         "script.txt:11: /dev/zero is a device, not a file"},
        {to_menu('2') + "key 1\nwait 500\nkey \\\nframe 5\nload-state /tmp\n", 1,
         "script.txt:11: /tmp is a folder, not a file"},
        {"save-state -\n", 2, "save-state needs a file name"},
        {"load-state\n", 2, "load-state needs one file name"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.script);
        expect_reported(run_headless(c.script), c.status, c.message);
    }
    std::filesystem::remove(state);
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
        {"hold up 0\n", "script.txt:2: hold needs a number of frames from 1 to 65535"},
        {"stick 1 2 7\n", "script.txt:2: stick needs X and Y counts (0..65535) and BUTTONS (0..3)"},
        {"screenshot\n", "script.txt:2: screenshot needs one file name"},
        {"speaker a b\n", "script.txt:2: speaker needs one file name"},
        {"end now\n", "script.txt:2: end takes nothing"},
        {"frame 70000\n", "script.txt:2: frame numbers run from 0 to 65535"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        expect_reported(run_headless(std::string("dump -\n") + c.script), 2, c.message);
    }
}

TEST(Headless, BadCommandLinesExitTwo) {
    // --allow-partial speaks of a replay: without one it is refused
    const char* cases[] = {"--clock 25:00:00", "--bogus", "--clock noon", "--wav",
                           "--allow-partial"};
    for (const char* extra : cases) {
        EXPECT_EQ(run_headless("end\n", extra).status, 2) << extra;
    }
}

TEST(Headless, ScriptFromStandardInput) {
    const test_support::RunResult r = test_support::run_command(
        "key n\nkey 2\nwait 100\ndump -\nend\n", "--headless --script - <script.txt");
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.dumps().size(), 1u);
    EXPECT_EQ(r.dumps()[0]["video_mode"], 0x0D);
}

TEST(Headless, ClockOptionSetsTheTimeOfDay) {
    const struct {
        const char* clock;
        int h, m, s, hundredths;
    } cases[] = {
        {"23:59:58.50", 23, 59, 58, 50},
        {"9:05:07.5", 9, 5, 7, 50},  // a decimal fraction: half a second
        {"09:05:07.05", 9, 5, 7, 5},
        {"0:00:00", 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        const auto r = run_headless("dump -\n", std::string("--clock ") + c.clock);
        ASSERT_EQ(r.status, 0) << c.clock << ": " << r.err;
        const auto t = nlohmann::json::parse(r.out)["machine"]["time_of_day"];
        EXPECT_EQ(t[0], c.h) << c.clock;
        EXPECT_EQ(t[1], c.m) << c.clock;
        EXPECT_EQ(t[2], c.s) << c.clock;
        // The clock stands at the first tick that reads the time or later: a tick is 5.5
        // hundredths.
        EXPECT_GE(t[3], c.hundredths) << c.clock;
        EXPECT_LE(t[3], c.hundredths + 5) << c.clock;
    }
}

// The clock option reads a time of day written exactly H[H]:MM:SS[.h[h]]: a tail, a space, a
// bare point, a sign, a third decimal are refused, not read as some other time.
TEST(Headless, ClockOptionRefusesAnythingElse) {
    for (const char* option :
         {"--clock 12:00:00junk", "'--clock=12:00:00 '", "--clock 12:00:00.", "--clock=-0:00:00",
          "--clock +1:+2:+3", "'--clock=12: 0: 0'", "--clock 12:00:00.123"}) {
        SCOPED_TRACE(option);
        expect_reported(run_headless("end\n", option), 2, "is not a time of day");
    }
}

// What a careless or hostile caller can hand the headless frontend: each is refused or reported
// with the file, the line and the problem, never run as something else, and nothing crashes.
TEST(Headless, HostileInputsAreRefusedOrReported) {
    const std::string run = "--headless --script script.txt ";
    const std::string long_word(100000, 'x');
    const struct {
        const char* what;
        std::string script;
        std::string args;
        std::string out;
        int status;
        std::string message;
    } cases[] = {
        {"script is a folder", "", "--headless --script .", ">out.txt", 2,
         ".:1: cannot read the script: Is a directory"},
        {"script cannot be read", "", "--headless --script /proc/self/mem", ">out.txt", 2,
         "/proc/self/mem:1: cannot read the script"},
        {"standard input is a folder", "", "--headless --script - <.", ">out.txt", 2,
         "-:1: cannot read the script: Is a directory"},
        {"dump - to a full disk", "dump -\n", run, ">/dev/full", 1,
         "script.txt:1: cannot write to standard output"},
        {"dump - to a closed output", "key n\ndump -\n", run, ">&-", 1,
         "script.txt:2: cannot write to standard output"},
        {"speaker - to a full disk", "speaker -\n", run, ">/dev/full", 1,
         "script.txt:1: cannot write to standard output"},
        {"speaker - to a closed output", "speaker -\n", run, ">&-", 1,
         "script.txt:1: cannot write to standard output"},
        {"wait whose clocks wrap", "wait 15460126010710\n", run, ">out.txt", 2,
         "script.txt:1: wait is at most 86400000 ms"},
        {"wait that never ends", "wait 18446744073709551615\n", run, ">out.txt", 2,
         "script.txt:1: wait is at most 86400000 ms"},
        {"wait past 64 bits", "wait 18446744073709551616\n", run, ">out.txt", 2,
         "script.txt:1: wait needs one whole number"},
        {"hold past a frame count", "hold + 65536\n", run, ">out.txt", 2,
         "script.txt:1: hold needs a number of frames from 1 to 65535"},
        {"a byte-order mark",
         "\xEF\xBB\xBF"
         "dump -\n",
         run, ">out.txt", 0, ""},
        {"a byte-order mark, then a bad line",
         "\xEF\xBB\xBF"
         "fly\n",
         run, ">out.txt", 2, "script.txt:1: unknown command 'fly'"},
        {"NUL in a file name", std::string("dump -\ndump a\0b.json\n", 21), run, ">out.txt", 2,
         "script.txt:2: the file name 'a\\x00b.json' holds the control byte 00h"},
        {"control byte in a file name", "screenshot a\x01.png\n", run, ">out.txt", 2,
         "script.txt:1: the file name 'a\\x01.png' holds the control byte 01h"},
        {"a WAV file too long", "key n\nwait 200\nkey 2\nwait 45000000\n", run + "--wav s.wav",
         ">out.txt", 1, "s.wav: cannot write the sound: the run's 45000 s of sound are more than"},
        {"a huge key name", "key " + long_word + "\n", run, ">out.txt", 2,
         "script.txt:1: unknown key name 'xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx' (the first 32 of "
         "100000 bytes)"},
        {"a command of control bytes", "\x1B[2J\x07\n", run, ">out.txt", 2,
         "script.txt:1: unknown command '\\x1B[2J\\x07'"},
        {"a huge clock", "end\n", run + "--clock " + long_word, ">out.txt", 2,
         "--clock: 'xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx' (the first 32 of 100000 bytes)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto r = test_support::run_command(c.script, c.args, c.out);
        if (c.message.empty()) {
            EXPECT_EQ(r.status, c.status) << r.err;
            EXPECT_EQ(r.err, "");
            EXPECT_FALSE(r.out.empty()) << "the script did not run";
        } else {
            expect_reported(r, c.status, c.message);
        }
        EXPECT_FALSE(std::filesystem::exists(r.dir + "/s.wav")) << "written before it was refused";
    }
}

// Interrupted, terminated or hung up, a run ends as the game's exit would: the shell's status
// for the signal, the sound of the run up to then in its WAV file, the same as a run that ended
// there with `end`, and its recording finished so that it replays to the end.
TEST(Headless, StopSignalsEndTheRunAsTheGamesExit) {
    const std::string flight = to_menu('2') + "key 1\nwait 500\nkey \\\nhold + 12\nframe 40\n";
    const auto ended = run_headless(flight + "end\n", "--wav s.wav");
    ASSERT_EQ(ended.status, 0) << ended.err;
    const std::string wav = file_text(ended.dir + "/s.wav");
    ASSERT_GT(wav.size(), 44u);
    const struct {
        int signal_number;
        int status;
    } cases[] = {{SIGINT, 130}, {SIGTERM, 143}, {SIGHUP, 129}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.signal_number);
        test_support::LiveRun run({"--wav", "s.wav", "--record", "r.replay"});
        run.send(flight + "dump -\n");  // then the run waits for the next line
        ASSERT_TRUE(run.await_output("\"frame_count\": 40", 60)) << run.err();
        run.signal(c.signal_number);
        EXPECT_EQ(run.wait(), c.status);
        EXPECT_EQ(run.err(), "");
        EXPECT_TRUE(file_text(run.dir + "/s.wav") == wav) << "the sound is not the run's";
        const auto replayed =
            test_support::run_command("", "--headless --replay " + run.dir + "/r.replay");
        EXPECT_EQ(replayed.status, 0) << "the recording was not finished: " << replayed.err;
    }
}

// Reading a script that fails part-way refuses the script at the line it cut, rather than
// running what came before as if the script ended there.
TEST(Headless, ReadErrorPartWayIsAnError) {
    class FailingAfter : public std::streambuf {
      public:
        explicit FailingAfter(std::string text) : text_(std::move(text)) {
            setg(text_.data(), text_.data(), text_.data() + text_.size());
        }

      protected:
        int_type underflow() override { throw std::ios_base::failure("the disk went away"); }

      private:
        std::string text_;
    };
    FailingAfter buffer("key n\nwait 200\nkey 2\n");
    std::istream in(&buffer);
    std::vector<headless::Command> commands;
    headless::ScriptError error;
    EXPECT_FALSE(headless::parse_script(in, commands, error));
    EXPECT_EQ(error.line, 4);
    EXPECT_NE(error.problem.find("cannot read the script"), std::string::npos) << error.problem;
}

}  // namespace
