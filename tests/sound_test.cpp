// The speaker: the rotor sound's pulses at each engine speed, Alt-S, its return after a pause or
// a dialog, the bell and the crash, in the game and as the headless runs record and render them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "controls/speaker.hpp"
#include "pc/speaker_renderer.hpp"
#include "pc/virtual_host.hpp"
#include "shell/game.hpp"
#include "sound_analysis.hpp"
#include "test_support.hpp"

namespace {

// A flight's sound alone: the frame loop's gating, then the three ticks of a frame.
class SpeakerFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        g = std::make_unique<Game>();
        g->pc.attach(&host);
        controls::install_tick_hook(*g);
        g->sound.rotor_sound_active = 1;
        g->sound.rotor_pulse_start = 1;
    }
    void TearDown() override { g->pc.attach(nullptr); }

    bool speaker_on() { return (g->pc.in(0x61) & 3) == 3; }

    // One frame at this engine speed: '#' for each tick the speaker is on after, '.' off.
    std::string frame(uint16_t rpm) {
        g->heli.engine_rpm = rpm;
        controls::gate_rotor_sound(*g);
        std::string ticks;
        for (int t = 0; t < 3; ++t) {
            host.advance(pc::clocks_per_tick);
            ticks += speaker_on() ? '#' : '.';
        }
        return ticks;
    }

    std::string frames(uint16_t rpm, int n) {
        std::string all;
        for (int i = 0; i < n; ++i) {
            all += frame(rpm);
        }
        return all;
    }

    pc::VirtualHost host;
    std::unique_ptr<Game> g;
};

TEST_F(SpeakerFixture, RotorPatternFollowsTheEngine) {
    EXPECT_EQ(frames(0, 3), ".........");
    SetUp();
    EXPECT_EQ(frames(300, 3), "#.##.##.#");  // each frame restarts with the speaker off
    SetUp();
    EXPECT_EQ(frames(800, 3), "#.#.#.#.#");
    SetUp();
    EXPECT_EQ(frames(1200, 3), "#########");
}

TEST_F(SpeakerFixture, BuzzOutlastsASlowDownUntilFiveHundred) {
    EXPECT_EQ(frames(800, 2), "#.#.#.");
    EXPECT_EQ(frames(1200, 2), "######");
    EXPECT_EQ(frames(800, 2), "######");  // the pulse never ended: still continuous
    EXPECT_EQ(frames(400, 2), "#.##.#");  // chopped again
}

TEST_F(SpeakerFixture, AltSSilencesAtOnceAndRestartsWithAFreshPulse) {
    EXPECT_EQ(frames(1200, 1), "###");
    controls::toggle_sound(*g);
    EXPECT_EQ(g->sound.sound_enabled, 0);
    EXPECT_FALSE(speaker_on());
    EXPECT_EQ(frames(1200, 2), "......");
    controls::toggle_sound(*g);
    EXPECT_EQ(g->sound.sound_enabled, 0xFF);
    EXPECT_EQ(g->sound.rotor_pulse_start, 1);
    EXPECT_EQ(frames(1200, 1), "###");
}

TEST_F(SpeakerFixture, BellBeepsThenThePulseStartsAfresh) {
    frames(1200, 1);
    const uint64_t before = host.now_clocks();
    controls::sound_bell(*g);
    // The system beep: count 1331 for 31/64 of a second, then the speaker is off.
    EXPECT_EQ(g->pc.speaker().count(), 1331u);
    EXPECT_GE(host.now_clocks() - before, uint64_t{pc::timer_hz} * 31 / 64);
    EXPECT_FALSE(speaker_on());
    EXPECT_EQ(g->sound.rotor_pulse_start, 1);
    EXPECT_EQ(frame(1200), "###");
    EXPECT_EQ(g->pc.speaker().count(), 65536u);  // the rotor's count again
}

TEST_F(SpeakerFixture, NoBellWithSoundOff) {
    controls::toggle_sound(*g);
    const uint64_t before = host.now_clocks();
    controls::sound_bell(*g);
    EXPECT_EQ(host.now_clocks(), before);
    EXPECT_FALSE(speaker_on());
}

class SpeakerLog : public pc::VirtualHost {
  public:
    void speaker_changed(const pc::SpeakerEvent& e) override { events.push_back(e); }
    std::vector<pc::SpeakerEvent> events;
};

// The missile-warning bell as heard: the BIOS beep near 896 Hz for about half a second.
TEST(Bell, SoundsTheBeepNear896Hz) {
    for (const uint8_t sound : {0xFF, 0x00}) {
        auto g = std::make_unique<Game>();
        SpeakerLog host;
        g->pc.attach(&host);
        g->sound.sound_enabled = sound;
        const uint64_t start = host.now_clocks();
        host.advance(pc::timer_hz / 10);
        controls::sound_bell(*g);
        host.advance(pc::timer_hz / 2);
        std::vector<float> s;
        pc::render_timeline(host.events.data(), host.events.size(), start, host.now_clocks(), 48000,
                            [&](const float* p, size_t n) { s.insert(s.end(), p, p + n); });
        g->pc.attach(nullptr);
        if (sound == 0) {
            EXPECT_EQ(sound_analysis::peak(s, 0, s.size()), 0.0f);
            continue;
        }
        // The beep from 0.1 s to 0.1 + 31/64 s.
        EXPECT_NEAR(sound_analysis::rising_crossing_hz(s, 48000, 7200, 26000), 896.45, 0.5);
        EXPECT_GT(sound_analysis::peak(s, 27000, 28000), 0.1f);
        EXPECT_LT(sound_analysis::peak(s, 45000, s.size()), 1e-3f);  // over: the cone at rest
    }
}

// --- the speaker of whole flights, through the headless `speaker` command and --wav ---

struct Change {
    double ticks = 0;
    double ms = 0;
    int gate = 0;
    int data = 0;
    uint32_t count = 0;
};

struct Timeline {
    double now_ticks = 0;
    double now_ms = 0;
    std::vector<Change> changes;
};

Timeline read_timeline(const std::string& path) {
    Timeline t;
    std::ifstream in(path);
    std::string line;
    EXPECT_TRUE(std::getline(in, line)) << path;
    EXPECT_EQ(std::sscanf(line.c_str(), "# now %lf %lf", &t.now_ticks, &t.now_ms), 2) << line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        Change c;
        std::istringstream words(line);
        words >> c.ticks >> c.ms >> c.gate >> c.data >> c.count;
        EXPECT_TRUE(words) << line;
        t.changes.push_back(c);
    }
    return t;
}

bool on(const Change& c) {
    return c.gate == 1 && c.data == 1;
}

// Each whole tick from `from` to `to` as '#' if the speaker sounded through the timer for
// most of it, '.' if not.
std::string tick_pattern(const Timeline& t, double from, double to) {
    const int first = static_cast<int>(std::ceil(from));
    const int last = static_cast<int>(std::floor(to));
    std::vector<double> on_time(last > first ? last - first : 0, 0.0);
    auto add = [&](double a, double b) {
        for (int k = first; k < last; ++k) {
            const double overlap = std::min(b, k + 1.0) - std::max(a, double(k));
            if (overlap > 0) {
                on_time[k - first] += overlap;
            }
        }
    };
    bool sounding = false;
    double since = 0;
    for (const Change& c : t.changes) {
        if (sounding) {
            add(since, c.ticks);
        }
        sounding = on(c);
        since = c.ticks;
    }
    if (sounding) {
        add(since, t.now_ticks);
    }
    std::string p;
    for (const double o : on_time) {
        p += o > 0.5 ? '#' : '.';
    }
    return p;
}

std::vector<Change> changes_between(const Timeline& t, double from_ticks, double to_ticks) {
    std::vector<Change> in;
    for (const Change& c : t.changes) {
        if (c.ticks >= from_ticks && c.ticks <= to_ticks) {
            in.push_back(c);
        }
    }
    return in;
}

// Mission 1 from the program's start to the first frames of its flight; `steps` go on from the
// key step of frame 3.
std::string mission_one(const std::string& steps) {
    return test_support::to_menu('2') + "key 1\nwait 500\nkey \\\nframe 3\n" + steps;
}

bool chopped_and_restarted(const std::string& p) {
    // A pulse never outlasts its tick, and each frame starts with the speaker off.
    return p.find('#') != std::string::npos && p.find("##") == std::string::npos &&
           p.find("..") != std::string::npos;
}
bool chopped(const std::string& p) {
    // One tick on, one tick off, on and on.
    return p.size() > 20 && p.find("##") == std::string::npos && p.find("..") == std::string::npos;
}
bool continuous(const std::string& p) {
    return p.size() > 20 && p.find('.') == std::string::npos;
}
bool silent(const std::string& p) {
    return p.size() > 20 && p.find('#') == std::string::npos;
}

TEST(RotorSound, FollowsTheEngineInFlight) {
    const struct {
        int rpm;
        bool (*expected)(const std::string&);
    } cases[] = {{0, silent}, {300, chopped_and_restarted}, {800, chopped}, {1200, continuous}};
    for (const auto& c : cases) {
        const std::string dir = test_support::temp_dir();
        const std::string raise = c.rpm > 0 ? "hold + " + std::to_string(c.rpm / 100) + "\n" : "";
        const auto r = test_support::run_headless(mission_one(
            raise + "frame 30\nspeaker " + dir + "/a.txt\nframe 90\nspeaker " + dir + "/b.txt\n"));
        ASSERT_EQ(r.status, 0) << r.err;
        const Timeline a = read_timeline(dir + "/a.txt");
        const Timeline b = read_timeline(dir + "/b.txt");
        const std::string p = tick_pattern(b, a.now_ticks, b.now_ticks);
        EXPECT_TRUE(c.expected(p)) << c.rpm << ": " << p;
        if (c.rpm == 0) {
            EXPECT_TRUE(changes_between(b, a.now_ticks, b.now_ticks).empty());
        }
        if (c.rpm == 300) {
            EXPECT_EQ(p.find("###"), std::string::npos);
        }
    }
}

// Chopped at 800; continuous at 1200, and still at 800 again; chopped at 400.
TEST(RotorSound, BuzzOutlastsASlowDownInFlight) {
    const std::string dir = test_support::temp_dir();
    auto mark = [&](int frame, const std::string& name) {
        return "frame " + std::to_string(frame) + "\nspeaker " + dir + "/" + name + ".txt\n";
    };
    const auto r = test_support::run_headless(
        mission_one("hold + 8\n" + mark(20, "a") + mark(50, "b") + "hold + 4\n" + mark(60, "c") +
                    mark(90, "d") + "hold - 4\n" + mark(100, "e") + mark(130, "f") + "hold - 4\n" +
                    mark(140, "g") + mark(170, "h")));
    ASSERT_EQ(r.status, 0) << r.err;
    const Timeline all = read_timeline(dir + "/h.txt");
    auto between = [&](const std::string& from, const std::string& to) {
        return tick_pattern(all, read_timeline(dir + "/" + from + ".txt").now_ticks,
                            read_timeline(dir + "/" + to + ".txt").now_ticks);
    };
    EXPECT_TRUE(chopped(between("a", "b"))) << between("a", "b");
    EXPECT_TRUE(continuous(between("c", "d"))) << between("c", "d");
    EXPECT_TRUE(continuous(between("e", "f"))) << between("e", "f");
    EXPECT_TRUE(chopped_and_restarted(between("g", "h"))) << between("g", "h");
}

TEST(RotorSound, AltSSilencesAtOnceAndRestartsAFreshPulse) {
    const std::string dir = test_support::temp_dir();
    const auto r = test_support::run_headless(mission_one(
        "hold + 12\nframe 40\nkey alt-s\nspeaker " + dir + "/a.txt\nframe 70\nkey alt-s\n" +
        "speaker " + dir + "/b.txt\nframe 100\nspeaker " + dir + "/c.txt\n"));
    ASSERT_EQ(r.status, 0) << r.err;
    const Timeline a = read_timeline(dir + "/a.txt");
    const Timeline b = read_timeline(dir + "/b.txt");
    const Timeline c = read_timeline(dir + "/c.txt");
    EXPECT_TRUE(continuous(tick_pattern(a, a.now_ticks - 25, a.now_ticks)));

    // Off in the very frame of the key, at the moment it is read.
    const auto off = changes_between(c, a.now_ticks, b.now_ticks);
    ASSERT_EQ(off.size(), 1u);
    EXPECT_EQ(off[0].ms, a.now_ms);
    EXPECT_EQ(off[0].gate + off[0].data, 0);

    // On again at the next tick, the counter loaded afresh, and the buzz goes on from there.
    const auto again = changes_between(c, b.now_ticks, c.now_ticks);
    ASSERT_EQ(again.size(), 2u);
    EXPECT_TRUE(on(again[0]));
    EXPECT_EQ(again[0].ticks, std::floor(b.now_ticks) + 1);
    EXPECT_TRUE(on(again[1]));
    EXPECT_EQ(again[1].ticks, again[0].ticks);
    EXPECT_EQ(again[1].count, 65536u);
    EXPECT_TRUE(continuous(tick_pattern(c, again[0].ticks, c.now_ticks)));
}

// A pause or a dialog answered N silences the rotor; the next frame's gating brings it back on
// its first tick with a fresh pulse, at any engine speed, and it goes on as before the stop.
TEST(RotorSound, ComesBackAfterAPauseOrADialog) {
    const struct {
        const char* name;
        const char* keys;  // typed at frame 80's key step, then the key that ends the stop
        const char* resume;
    } stops[] = {
        {"Alt-P and a key", "alt-p", "a"},
        {"Esc then N", "esc", "n"},
        {"Alt-N then N", "alt-n", "n"},
    };
    const struct {
        int rpm;
        bool (*expected)(const std::string&);
    } speeds[] = {{800, chopped}, {1200, continuous}, {6500, continuous}};
    for (const auto& stop : stops) {
        for (const auto& speed : speeds) {
            SCOPED_TRACE(std::string(stop.name) + " at " + std::to_string(speed.rpm));
            const std::string dir = test_support::temp_dir();
            auto mark = [&](const std::string& name) {
                return "speaker " + dir + "/" + name + ".txt\n";
            };
            const auto r = test_support::run_headless(
                mission_one("hold + " + std::to_string(speed.rpm / 100) + "\nframe 70\n" +
                            mark("before") + "frame 80\n" + mark("stop") + "key " + stop.keys +
                            "\nwait 300\n" + mark("stopped") + "key " + stop.resume +
                            "\nframe 81\n" + mark("gated") + "frame 111\n" + mark("after")));
            ASSERT_EQ(r.status, 0) << r.err;
            const Timeline before = read_timeline(dir + "/before.txt");
            const Timeline at_stop = read_timeline(dir + "/stop.txt");
            const Timeline stopped = read_timeline(dir + "/stopped.txt");
            const Timeline gated = read_timeline(dir + "/gated.txt");
            const Timeline after = read_timeline(dir + "/after.txt");
            const std::string was = tick_pattern(stopped, before.now_ticks, at_stop.now_ticks);
            EXPECT_TRUE(speed.expected(was)) << was;

            // Silent from the stop to the gating, then on at the first tick after it, the
            // counter loaded afresh.
            ASSERT_FALSE(stopped.changes.empty());
            EXPECT_FALSE(on(stopped.changes.back()));
            EXPECT_TRUE(changes_between(after, stopped.now_ticks, gated.now_ticks).empty());
            const auto again = changes_between(after, gated.now_ticks, after.now_ticks);
            ASSERT_GE(again.size(), 2u);
            EXPECT_TRUE(on(again[0]));
            EXPECT_EQ(again[0].ticks, std::floor(gated.now_ticks) + 1);
            EXPECT_EQ(again[1].ticks, again[0].ticks);
            EXPECT_EQ(again[1].count, 65536u);
            const std::string now = tick_pattern(after, again[0].ticks, after.now_ticks);
            EXPECT_TRUE(speed.expected(now)) << now;
        }
    }
}

// A hard landing: up with full engine and collective, then the collective right down. The
// explosion noise clicks the cone (gate closed) at steps of 12288 loop passes; with the sound
// off there is none.
TEST(CrashNoise, OnlyWithTheSoundOn) {
    for (const bool sound : {true, false}) {
        const std::string dir = test_support::temp_dir();
        const std::string before = sound ? "" : "key alt-s\nspeaker " + dir + "/off.txt\nframe 4\n";
        const auto r = test_support::run_headless(
            mission_one(before + "hold + 60\nframe 64\nhold f8 20\nframe 100\nhold f7 20\n" +
                        "wait 20000\ndump " + dir + "/d.json\nspeaker " + dir + "/s.txt\n"),
            "--wav " + dir + "/s.wav");
        ASSERT_EQ(r.status, 0) << r.err;
        std::ifstream dump(dir + "/d.json");
        std::stringstream text;
        text << dump.rdbuf();
        EXPECT_NE(text.str().find("\"frame_count\": 0,"), std::string::npos)
            << "the crash reset the game";

        const Timeline t = read_timeline(dir + "/s.txt");
        std::vector<Change> clicks;
        for (const Change& c : t.changes) {
            if (c.gate == 0 && c.data == 1) {
                clicks.push_back(c);
            }
        }
        uint32_t rate = 0;
        std::vector<float> wav;
        ASSERT_TRUE(sound_analysis::read_wav(dir + "/s.wav", rate, wav));
        EXPECT_EQ(rate, 48000u);
        EXPECT_NEAR(double(wav.size()) / rate * 1000.0, t.now_ms, 1.0);
        if (!sound) {
            EXPECT_TRUE(clicks.empty());
            const double off = read_timeline(dir + "/off.txt").now_ticks;
            EXPECT_TRUE(t.changes.empty() || t.changes.back().ticks <= off) << "no sound";
            EXPECT_LT(sound_analysis::peak(wav, 30 * rate, wav.size()), 1e-3f);
            continue;
        }
        ASSERT_GE(clicks.size(), 20u);
        const double step_ms = 12288 * 17 / 4.0 / 1193.182;  // about 44 ms on the PC
        const double first = clicks.front().ms;
        for (const Change& c : clicks) {
            const double steps = (c.ms - first) / step_ms;
            EXPECT_NEAR(steps, std::round(steps), 0.01) << c.ms;
            EXPECT_LT(steps, 96);
        }
        // Heard: a rumble while the cone clicks, silence after the last step.
        const auto from = static_cast<size_t>(first / 1000 * rate);
        EXPECT_GT(sound_analysis::peak(wav, from, from + 2 * rate), 0.2f);
        const auto after = static_cast<size_t>((first + 97 * step_ms + 1000) / 1000 * rate);
        EXPECT_LT(sound_analysis::peak(wav, after, wav.size()), 1e-3f);
    }
}

// The rotor's buzz in a --wav file: one period a tick at 1200 (18.2 Hz), one pulse every two
// ticks at 800 (9.1 Hz).
TEST(RotorSound, WavFileHasTheBuzzPeriod) {
    for (const auto& [rpm, hz] : {std::pair{1200, 18.2065}, std::pair{800, 9.1033}}) {
        const std::string dir = test_support::temp_dir();
        const auto r = test_support::run_headless(
            mission_one("hold + " + std::to_string(rpm / 100) + "\nframe 30\nspeaker " + dir +
                        "/a.txt\nframe 90\nspeaker " + dir + "/b.txt\n"),
            "--wav " + dir + "/s.wav");
        ASSERT_EQ(r.status, 0) << r.err;
        uint32_t rate = 0;
        std::vector<float> wav;
        ASSERT_TRUE(sound_analysis::read_wav(dir + "/s.wav", rate, wav));
        const double from_ms = read_timeline(dir + "/a.txt").now_ms;
        const double to_ms = read_timeline(dir + "/b.txt").now_ms;
        EXPECT_NEAR(sound_analysis::rising_crossing_hz(wav, rate, size_t(from_ms * rate / 1000),
                                                       size_t(to_ms * rate / 1000)),
                    hz, 0.01)
            << rpm;
    }
}

TEST(RotorSound, SameScriptSameWav) {
    const std::string dir = test_support::temp_dir();
    const std::string script = mission_one("hold + 9\nframe 40\nhold - 5\nframe 60\n");
    ASSERT_EQ(test_support::run_headless(script, "--wav " + dir + "/a.wav").status, 0);
    ASSERT_EQ(test_support::run_headless(script, "--wav " + dir + "/b.wav").status, 0);
    auto bytes = [](const std::string& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    EXPECT_GT(bytes(dir + "/a.wav").size(), 44u);
    EXPECT_EQ(bytes(dir + "/a.wav"), bytes(dir + "/b.wav"));
}

}  // namespace
