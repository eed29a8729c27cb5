// Record and replay: a recorded run plays back to the same bytes, and a damaged replay stops at
// the frame where it leaves its recording, or is refused, and never crashes or hangs.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <iostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "frontends/headless/headless_frontend.hpp"
#include "frontends/replay/replay_file.hpp"
#include "test_support.hpp"

namespace {

using test_support::run_headless;
using test_support::to_menu;

std::string bytes_of(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void write_file(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// A flight of random keys from `seed`, with what it looks at: at two frames and at its end,
// a screenshot, a dump and the speaker's timeline into `dir`/`tag`*.
struct RandomFlight {
    std::string script;    // the whole run, input and observations
    std::string observer;  // the observations alone, to run beside the replay
};

RandomFlight random_flight(unsigned seed, char adapter, const std::string& dir,
                           const std::string& tag) {
    static const char* const keys[] = {"+",     "+",  "-",    "f7",       "f8",    "f8",   ",",
                                       ".",     "up", "down", "left",     "right", "home", "pgdn",
                                       "space", "f2", "p",    "n",        "/",     "tab",  "f9",
                                       "f10",   "h",  "s",    "backspace"};
    std::mt19937 random(seed);
    RandomFlight f;
    f.script = to_menu(adapter) + "key " + std::to_string(1 + seed % 5) + "\nwait 3000\nkey \\\n";
    auto look = [&](const std::string& name) {
        const std::string base = dir + "/" + tag + name;
        return "screenshot " + base + ".png\ndump " + base + ".json\nspeaker " + base + ".txt\n";
    };
    int frame = 1;
    std::string at, tail;  // the last frame command and the waits after it
    for (int step = 0; step < 40; ++step) {
        frame += 1 + static_cast<int>(random() % 6);
        at = "frame " + std::to_string(frame) + "\n";
        tail.clear();
        f.script += at;
        const int n = static_cast<int>(random() % 3);
        if (random() % 4 == 0) {
            f.script += "hold " + std::string(keys[random() % std::size(keys)]) + " " +
                        std::to_string(2 + random() % 8) + "\n";
        } else if (n > 0) {
            f.script += "key";
            for (int k = 0; k < n; ++k) {
                f.script += " " + std::string(keys[random() % std::size(keys)]);
            }
            f.script += "\n";
        }
        if (step == 15 || step == 30) {
            // A look after the frame's keys: a replay gives a host call's input before the
            // script beside it looks.
            f.script += look(std::to_string(step));
            f.observer += at + look(std::to_string(step));
        }
        if (random() % 8 == 0) {
            tail = "wait " + std::to_string(random() % 400) + "\n";
            f.script += tail;
        }
    }
    f.script += "wait 500\n" + look("end");
    f.observer += at + tail + "wait 500\n" + look("end");
    return f;
}

TEST(Replay, RandomFlightsReplayToTheSameBytes) {
    struct Case {
        unsigned seed;
        char adapter;
    };
    for (const Case c : {Case{1, '2'}, Case{6, '1'}, Case{4, '2'}, Case{8, '1'}}) {
        SCOPED_TRACE("seed " + std::to_string(c.seed));
        const std::string dir = test_support::temp_dir();
        const RandomFlight rec = random_flight(c.seed, c.adapter, dir, "rec");
        const RandomFlight play = random_flight(c.seed, c.adapter, dir, "play");
        const std::string replay = dir + "/flight.replay";
        const auto recorded = run_headless(
            rec.script, "--record " + replay + " --wav " + dir + "/rec.wav --clock 09:30:00");
        ASSERT_EQ(recorded.status, 0) << recorded.err;
        const auto played =
            run_headless(play.observer, "--replay " + replay + " --wav " + dir + "/play.wav");
        ASSERT_EQ(played.status, 0) << played.err;
        EXPECT_EQ(played.err, "");
        for (const std::string name : {"15.png", "15.json", "15.txt", "30.png", "30.json", "30.txt",
                                       "end.png", "end.json", "end.txt"}) {
            const std::string a = bytes_of(dir + "/rec" + name);
            ASSERT_FALSE(a.empty()) << name;
            EXPECT_TRUE(a == bytes_of(dir + "/play" + name)) << name;
        }
        EXPECT_TRUE(bytes_of(dir + "/rec.wav") == bytes_of(dir + "/play.wav"));
    }
}

// Every way a session can end, recorded headless and played back: each replays to its end with
// status 0 and nothing said. The game's own exit (Esc at the menu, Y to leave a flight) shows its
// last frames after the host's last call, which the replay must let it show.
TEST(Replay, EveryWayASessionEndsReplays) {
    const std::string flight = to_menu('2') + "key 1\nwait 3000\nkey \\\nhold + 12\nframe 40\n";
    const std::string crash = test_support::file_text(test_support::recorded_script(
        "hard_landing_crash.txt"));  // to the "MISSION FAILED" screen and the reset
    ASSERT_FALSE(crash.empty());
    const struct {
        const char* what;
        std::string script;
        int signal_number;  // sent once the run has dumped its state at frame 40
    } endings[] = {
        {"Esc then Y in flight", flight + "key esc\nwait 500\nkey y\nwait 3000\n", 0},
        {"Esc at the menu", to_menu('2') + "key esc\nwait 3000\n", 0},
        {"a mission's end, then Esc at the menu",
         crash + "key space\nwait 2000\nkey esc\nwait 3000\n", 0},
        {"the script's end during a crash", crash.substr(0, crash.find("wait 2000")) + "wait 900\n",
         0},
        {"the script's end in flight", flight, 0},
        {"SIGTERM in flight", flight + "dump -\n", SIGTERM},
    };
    for (const auto& e : endings) {
        SCOPED_TRACE(e.what);
        std::string dir;
        if (e.signal_number == 0) {
            const auto recorded = run_headless(e.script, "--record r.replay");
            ASSERT_EQ(recorded.status, 0) << recorded.err;
            dir = recorded.dir;
        } else {
            test_support::LiveRun run({"--record", "r.replay"});
            run.send(e.script);
            ASSERT_TRUE(run.await_output("\"frame_count\": 40", 60)) << run.err();
            run.signal(e.signal_number);
            EXPECT_EQ(run.wait(), 128 + e.signal_number);
            dir = run.dir;
        }
        ASSERT_NE(bytes_of(dir + "/r.replay").find(" end "), std::string::npos);
        const auto played =
            test_support::run_command("", "--headless --replay " + dir + "/r.replay");
        EXPECT_EQ(played.status, 0) << played.err;
        EXPECT_EQ(played.err, "");
    }
}

// The library's flight left by the player in the window (tools/record_window_replay.sh): Esc,
// then Y in flight. It replays headless to its end, the game leaving by itself where it did.
TEST(Replay, AFlightLeftInTheWindowReplays) {
    const auto played = test_support::run_command(
        "", "--headless --replay '" + test_support::recorded_replay("esc_in_flight.replay") + "'");
    EXPECT_EQ(played.status, 0) << played.err;
    // nothing said, but that another version of the program recorded it
    EXPECT_TRUE(played.err.empty() ||
                (played.err.find(": recorded by hoverlance ") != std::string::npos &&
                 std::count(played.err.begin(), played.err.end(), '\n') == 1))
        << played.err;
}

// A replay of a short flight, recorded once for the tests that damage it.
const std::string& short_flight_replay() {
    static const std::string text = [] {
        const std::string dir = test_support::temp_dir();
        const RandomFlight f = random_flight(3, '2', dir, "x");
        const auto r = run_headless(f.script, "--record " + dir + "/r.replay");
        EXPECT_EQ(r.status, 0) << r.err;
        return bytes_of(dir + "/r.replay");
    }();
    return text;
}

struct Played {
    int status = -1;
    std::string err;
};

Played play(const std::string& text, const std::string& extra = "") {
    const std::string dir = test_support::temp_dir();
    write_file(dir + "/r.replay", text);
    const auto r = run_headless("", "--replay " + dir + "/r.replay " + extra);
    return {r.status, r.err};
}

// The replay with one line replaced: the n-th (from 0) of those holding `kind` (" k ", " t ",
// " c "), or with `after`, the n-th such line after the first line holding `after` that is the
// only one of its kind at its host call.
std::string edit_line(const std::string& text, const std::string& kind, int n,
                      const std::string& replacement, const std::string& after = "") {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    auto call_of = [](const std::string& line) { return line.substr(0, line.find(' ')); };
    bool started = after.empty();
    int seen = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (!started) {
            started = lines[i].find(after) != std::string::npos;
            continue;
        }
        if (lines[i].find(kind) == std::string::npos) {
            continue;
        }
        const bool alone = after.empty() ||
                           ((i == 0 || call_of(lines[i - 1]) != call_of(lines[i]) ||
                             lines[i - 1].find(kind) == std::string::npos) &&
                            (i + 1 == lines.size() || call_of(lines[i + 1]) != call_of(lines[i]) ||
                             lines[i + 1].find(kind) == std::string::npos));
        if (alone && seen++ == n) {
            lines[i] = replacement.empty() ? "# dropped" : call_of(lines[i]) + replacement;
            break;
        }
    }
    std::string out;
    for (const std::string& line : lines) {
        out += line + "\n";
    }
    return out;
}

// The line holding `kind` (the n-th) with its last character changed.
std::string flip_last_digit(const std::string& text, const std::string& kind, int n) {
    std::string out = text;
    size_t at = 0;
    for (int i = 0; i <= n; ++i) {
        at = out.find(kind, at + 1);
    }
    const size_t end = out.find('\n', at);
    out[end - 1] = out[end - 1] == '0' ? '1' : '0';
    return out;
}

// The replay with its end line's frame moved by `by`.
std::string end_frame_moved(const std::string& text, int by) {
    const size_t at = text.find(" end ") + 5;
    const size_t space = text.find(' ', at);
    const long frame = std::stol(text.substr(at, space - at));
    return text.substr(0, at) + std::to_string(frame + by) + text.substr(space);
}

// The number (from 1) of the first line of `text` holding `what`.
int line_of(const std::string& text, const std::string& what) {
    const size_t at = text.find(what);
    return 1 + static_cast<int>(std::count(text.begin(), text.begin() + at, '\n'));
}

// The replay without its lines holding `what`.
std::string without(const std::string& text, const std::string& what) {
    std::istringstream in(text);
    std::string out;
    for (std::string line; std::getline(in, line);) {
        if (line.find(what) == std::string::npos) {
            out += line + "\n";
        }
    }
    return out;
}

// The replay's lines up to the one holding `what` (not included).
std::string before(const std::string& text, const std::string& what) {
    return text.substr(0, text.rfind('\n', text.find(what)) + 1);
}

// Every damage a replay file can come to, and what playing it says: the status, one line on
// standard error naming the file, the line and the problem (at most 32 bytes of a bad word,
// control bytes escaped), and nothing else.
TEST(Replay, DamagedReplaysStopWhereTheyLeaveTheRecording) {
    const std::string& good = short_flight_replay();
    ASSERT_EQ(good.substr(0, 20), "hoverlance-replay 2\n");
    ASSERT_NE(good.find(" end "), std::string::npos);
    EXPECT_EQ(play(good).status, 0);
    // A format-1 replay of the library, its program line this program's (no warning).
    std::string v1 = bytes_of(test_support::recorded_replay("lost_hard_landing.replay"));
    ASSERT_EQ(v1.substr(0, 20), "hoverlance-replay 1\n");
    const auto program_line = [](const std::string& text) {
        const size_t at = text.find("\nprogram ") + 1;
        return std::make_pair(at, text.find('\n', at) - at);
    };
    const auto [good_at, good_size] = program_line(good);
    const auto [v1_at, v1_size] = program_line(v1);
    v1.replace(v1_at, v1_size, good.substr(good_at, good_size));
    const std::string header = before(good, "\n1 ");
    int last_t = -1;
    for (size_t at = good.find(" t "); at != std::string::npos; at = good.find(" t ", at + 1)) {
        ++last_t;
    }
    std::string bad_program = good;
    const size_t program_at = bad_program.find("program ");
    bad_program.replace(program_at, bad_program.find('\n', program_at) - program_at,
                        "program \x1B[31mred");

    struct Case {
        const char* what;
        std::string text;
        int status;
        std::string says;
        std::string extra = "";
    };
    const std::string cut = "the recording was cut short at frame ";
    const Case cases[] = {
        // Esc in flight asks whether to leave: the flight stops where the recording flew on.
        {"a key changed", edit_line(good, " k ", 5, " k 1b 01", " k 5c 2b"), 1, ": frame "},
        {"the key that starts the flight dropped", edit_line(good, " k 5c 2b", 0, ""), 1,
         ": frame "},
        {"a clock step changed", edit_line(good, " t ", 200, " t 655360"), 1, ": frame "},
        // The clock's steps are in the checksums: the last step, after which the game never
        // looks at the clock again, made 65536 times longer.
        {"the last clock step made huge", edit_line(good, " t ", last_t, " t 4294967295"), 1,
         "the game state differs"},
        {"a checksum changed", flip_last_digit(good, " c ", 1), 1, "differs"},
        {"the end's checksum changed", flip_last_digit(good, " end ", 0), 1, "differs"},
        {"the end's frame earlier", end_frame_moved(good, -1), 1, "the recording ended at frame"},
        {"the end's frame later", end_frame_moved(good, 1), 1, "the recording ended at frame"},
        {"a format-1 replay's checksum changed", flip_last_digit(v1, " c ", 2), 1, "differs"},
        {"another format", "hoverlance-replay 3" + good.substr(good.find('\n')), 2,
         ":1: replay format '3' is not understood (this program reads formats 1 to 2)"},
        {"not a replay", "key n\n", 2, ":1: not a replay"},
        {"an empty file", "", 2, "r.replay: the file is empty, not a replay"},
        {"a byte-order mark", "\xEF\xBB\xBF" + good, 0, ""},
        {"a line of nonsense", good.substr(0, good.find("\n4 ")) + "\n4 z 1\n", 2,
         ": 'z' is not something a host does"},
        {"a huge bad word",
         good.substr(0, good.find("\n4 ")) + "\n4 " + std::string(100000, 'z') + "\n", 2,
         ": 'zzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzz' (the first 32 of 100000 bytes) is not something"},
        {"control bytes in a word", good.substr(0, good.find("\n4 ")) + "\n4 \x1B[2J\n", 2,
         ": '\\x1B[2J' is not something a host does"},
        {"the program line holds an escape", bad_program, 0,
         ": recorded by \\x1B[31mred, played by hoverlance"},
        {"a call out of order", good + "3 t 5\n", 2, "nothing may follow the end line"},
        {"a check of a far frame, blamed on its own line",
         edit_line(good, " c 64 ", 0, " c 99999 00000000 00000000"), 2,
         ":" + std::to_string(line_of(good, " c 64 ")) +
             ": c at frame 99999 where the check of frame 64 is due"},
        {"the header alone", header, 3, cut},
        {"the end line deleted", without(good, " end "), 3, cut},
        {"cut at a line's end", before(good, " c 128 "), 3, cut + "127 "},
        {"cut inside a line", before(good, " c 128 ") + "12", 3, cut + "127 "},
        {"cut, and the player knows", before(good, " c 128 "), 0, cut + "127 ", "--allow-partial"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Played p = play(c.text, c.extra);
        EXPECT_EQ(p.status, c.status) << p.err;
        if (c.says.empty()) {
            EXPECT_EQ(p.err, "");
            continue;
        }
        EXPECT_NE(p.err.find(c.says), std::string::npos) << p.err.substr(0, 300);
        EXPECT_EQ(p.err.find('/'), 0u) << "the line begins with the file's name";
        EXPECT_NE(p.err.find("/r.replay"), std::string::npos) << "the line names the file";
        EXPECT_EQ(std::count(p.err.begin(), p.err.end(), '\n'), 1) << p.err.substr(0, 300);
        EXPECT_LT(p.err.size(), 300u);
    }
}

// Only a regular file is read as a replay, and only within its limits: a pipe, a device or a
// folder is refused at once by name (none would end, or be one), as is a line or a header past
// its largest size; a read error is told as one.
TEST(Replay, OnlyARegularFileWithinItsLimitsIsRead) {
    const std::string dir = test_support::temp_dir();
    ASSERT_EQ(::mkfifo((dir + "/pipe.replay").c_str(), 0600), 0);
    write_file(dir + "/junk.replay", std::string(5000, '\0'));
    const std::string& good = short_flight_replay();
    const std::string lines = good.substr(0, good.find("\n4 ") + 1);
    write_file(dir + "/long.replay",
               lines + "4 l " + std::string((size_t{16} << 20) + 200, 'a') + "\n");
    const std::string long_line = std::to_string(std::count(lines.begin(), lines.end(), '\n') + 1);
    const struct {
        std::string path;
        std::string says;
    } cases[] = {
        {dir, dir + ": cannot read the replay: is a folder, not a file"},
        {"/dev/zero", "/dev/zero: cannot read the replay: is a device, not a file"},
        {dir + "/pipe.replay", "pipe.replay: cannot read the replay: is a pipe, not a file"},
        {dir + "/none.replay", "none.replay: cannot read the replay: No such file or directory"},
        {"/proc/self/mem", "/proc/self/mem:1: cannot be read: Input/output error"},
        {dir + "/junk.replay",
         "junk.replay:1: the header is longer than 4096 bytes, the most it may hold"},
        {dir + "/long.replay",
         "long.replay:" + long_line +
             ": the line is longer than 16777280 bytes, the most a line may hold"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const auto r = test_support::run_command("", "--headless --replay " + c.path);
        EXPECT_EQ(r.status, 2) << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
}

// A session recorded in the window with a quick save and a quick load in flight (Ctrl+F5, then
// Ctrl+F9) replays headless, its load made again from the bytes in the file, to the window's
// own last checksums. The page plays the same file to the same last picture (the page's test).
TEST(Replay, AWindowSessionWithAQuickLoadReplaysHeadless) {
    const std::string path = test_support::recorded_replay("window_quick_load.replay");
    ASSERT_NE(test_support::file_text(path).find(" l "), std::string::npos)
        << path << " holds no load";
    const test_support::RunResult r =
        test_support::run_command("", "--headless --replay '" + path + "'");
    EXPECT_EQ(r.status, 0) << r.err;
    // At most the line that says another version recorded it.
    std::istringstream lines(r.err);
    for (std::string line; std::getline(lines, line);) {
        EXPECT_NE(line.find(": recorded by hoverlance "), std::string::npos) << line;
    }
}

TEST(Replay, ReplayScriptsOnlyObserve) {
    const Played p = play(short_flight_replay(), "");
    EXPECT_EQ(p.status, 0);
    const std::string dir = test_support::temp_dir();
    write_file(dir + "/r.replay", short_flight_replay());
    const auto r = run_headless("frame 5\nkey +\n", "--replay " + dir + "/r.replay");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("script.txt:2: a replay gives the game its input"), std::string::npos)
        << r.err;
    const auto timed = run_headless("", "--replay " + dir + "/r.replay --timedemo");
    EXPECT_EQ(timed.status, 0);
    EXPECT_NE(timed.out.find(" frames in "), std::string::npos) << timed.out;
    EXPECT_NE(timed.out.find(" frames per second"), std::string::npos) << timed.out;
}

// A recording that can no longer be written (here the file may not grow past 8 KB) is said at
// once, with the system's reason, on standard error; the run goes on to its end, and its status
// says the recording is incomplete.
TEST(Replay, AFailedWriteWhileRecordingIsSaidAtOnce) {
    const std::string dir = test_support::temp_dir();
    write_file(dir + "/s.txt", to_menu('2') + "key 1\nwait 3000\nkey \\\nframe 300\ndump -\n");
    // Files may not grow past 16 blocks, and a write past that fails rather than killing the
    // run; its output passes through a pipe, which the limit does not touch.
    const std::string command = "cd '" + dir + "' && (ulimit -f 16; trap '' XFSZ; '" +
                                HOVERLANCE_BINARY +
                                "' --headless --script s.txt --record r.replay 2>&1; echo $? "
                                ">status.txt) | cat >said.txt";
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(test_support::file_text(dir + "/status.txt"), "3\n");
    const std::string text = test_support::file_text(dir + "/said.txt");
    const std::string line =
        "r.replay: the replay is no longer written (File too large); the recording is "
        "incomplete\n";
    const size_t at = text.find(line);
    ASSERT_NE(at, std::string::npos) << text.substr(0, 400);
    EXPECT_EQ(text.find(line, at + 1), std::string::npos) << "said once";
    // said when it happened: the flight went on, and its dump at frame 300 came after
    EXPECT_NE(text.find("\"frame_count\": 300", at), std::string::npos) << text.substr(0, 400);
}

// Random truncations and byte flips, played in this process (so that the sanitizers watch):
// each is refused, stops, or plays to its end; none crashes or hangs.
TEST(Replay, FuzzedReplaysNeverCrashOrHang) {
    const std::string& good = short_flight_replay();
    const std::string dir = test_support::temp_dir();
    std::mt19937 random(14);
    std::ostringstream quiet;
    std::streambuf* saved = std::cerr.rdbuf(quiet.rdbuf());
    int refused = 0, stopped = 0;
    for (int i = 0; i < 60; ++i) {
        write_file(dir + "/f.replay", test_support::damaged(good, random, i % 3 == 0, 1 + i % 4));
        headless::Options options;
        options.replay = dir + "/f.replay";
        const int status = headless::run(options);
        EXPECT_TRUE(status == 0 || status == 1 || status == 2 || status == 3) << status;
        refused += status == 2;
        stopped += status == 1 || status == 3;
    }
    std::cerr.rdbuf(saved);
    EXPECT_GT(refused + stopped, 10);  // the damage was seen, not played through unnoticed
}

}  // namespace
