// A watched replay goes back to a frame it has passed from a saved point: the game there, and
// everything after it, is as the replay played from its start gives it.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "frontends/replay/checksum.hpp"
#include "frontends/replay/replay_steering.hpp"
#include "frontends/replay/save_state.hpp"
#include "frontends/replay/saved_points.hpp"
#include "frontends/replay/session.hpp"
#include "pc/virtual_host.hpp"
#include "shell/game.hpp"
#include "test_support.hpp"

namespace {

struct AsFastAsItGoes : replay::Pacing {
    void start(uint64_t) override {}
    void keep_pace(uint64_t) override {}
};

// Watches the replay: at each flight frame's key step, `on_key_step` with the frame.
struct Watcher : pc::VirtualHost {
    std::function<void(uint16_t)> on_key_step;
    void key_step(pc::Machine&, uint16_t frame) override { on_key_step(frame); }
};

// The game as it stands at a key step: the whole program and screen, and the replay's checksums.
struct Seen {
    std::string state;
    replay::Checksum sum;
};

struct Run {
    replay::Verdict verdict;
    std::vector<uint16_t> frames;  // the key steps' frames, in the order they came
};

// Plays the replay file `name` as fast as it goes, keeping the points in `points` (if any);
// `at` is called at each key step with the frame and the playback's clock, `steer` after it.
Run play(const std::string& name, replay::SavedPoints* points,
         const std::function<void(const Game&, uint16_t, uint64_t)>& at,
         const std::function<void(uint16_t)>& steer = {}) {
    auto game = std::make_unique<Game>();
    replay::Replay replay;
    std::string refused;
    std::vector<std::string> warnings;
    bool stopped = false;
    EXPECT_TRUE(replay::read_replay_file(test_support::recorded_replay(name), replay, refused,
                                         warnings, stopped))
        << refused;
    Watcher watcher;
    AsFastAsItGoes pacing;
    replay::Session session(*game, watcher);
    Run run;
    watcher.on_key_step = [&](uint16_t frame) {
        run.frames.push_back(frame);
        at(*game, frame, session.playback()->clocks());
        if (steer) {
            steer(frame);
        }
    };
    session.play(replay, name, pacing, {}, false, points);
    run.verdict = session.run();
    return run;
}

Seen seen(const Game& g, uint64_t clocks) {
    return {replay::save_state(g), replay::checksum_v2(g, clocks)};
}

// The first time each of `frames` came, from the start.
std::map<uint16_t, Seen> first_seen(const std::string& name, const std::vector<uint16_t>& frames) {
    std::map<uint16_t, Seen> out;
    play(name, nullptr, [&](const Game& g, uint16_t frame, uint64_t clocks) {
        if (std::find(frames.begin(), frames.end(), frame) != frames.end() && !out.count(frame)) {
            out[frame] = seen(g, clocks);
        }
    });
    return out;
}

// Going back, in turn, to each of `back` when the flight first reaches the frame beside it:
// the game at each frame gone back to is the game first seen there, the replay plays to its
// end as recorded, and each going back starts from a point, not from the flight's start.
void expect_going_back(const std::string& name,
                       const std::vector<std::pair<uint16_t, uint16_t>>& back,
                       replay::SavedPoints& points) {
    std::vector<uint16_t> targets;
    for (const auto& [from, to] : back) {
        targets.push_back(to);
    }
    const std::map<uint16_t, Seen> first = first_seen(name, targets);
    ASSERT_EQ(first.size(), targets.size()) << "the replay's flight reaches every frame";

    size_t next = 0;       // the going back to come
    int32_t sought = -1;   // the frame gone back to, until it is reached
    uint16_t came_to = 0;  // the first key step's frame after going back
    bool just_went = false;
    std::vector<std::string> problems;
    const Run run = play(
        name, &points,
        [&](const Game& g, uint16_t frame, uint64_t clocks) {
            if (just_went) {
                just_went = false;
                came_to = frame;
                if (frame > sought || sought - frame > static_cast<int>(points.spacing())) {
                    problems.push_back("going back to " + std::to_string(sought) +
                                       " came to frame " + std::to_string(frame));
                }
            }
            if (sought == frame) {
                const Seen now = seen(g, clocks);
                const Seen& then = first.at(frame);
                if (now.state != then.state || !(now.sum == then.sum)) {
                    problems.push_back("frame " + std::to_string(frame) + " gone back to from " +
                                       std::to_string(came_to) + " differs");
                }
                sought = -1;
            }
        },
        [&](uint16_t frame) {
            if (sought < 0 && next < back.size() && frame == back[next].first) {
                sought = back[next].second;
                EXPECT_TRUE(points.reach(back[next].second));
                points.go_back_to(back[next].second);
                just_went = true;
                ++next;
            }
        });
    EXPECT_EQ(next, back.size());
    EXPECT_EQ(sought, -1) << "the last frame gone back to was reached";
    EXPECT_TRUE(problems.empty()) << problems.front();
    EXPECT_EQ(run.verdict.ending, replay::Verdict::Ending::replay_ended) << run.verdict.summary;
    EXPECT_EQ(run.verdict.status, 0);
}

TEST(SavedPoints, GoingBackGivesTheFrameAsPlayedFromTheStart) {
    replay::SavedPoints points;
    // Back from far on to a frame between points, then to the first frame of the flight, and
    // (the points kept standing) back again from before where the first going back came from.
    expect_going_back("mission1_renegade.replay", {{2000, 1234}, {1500, 1}, {900, 700}}, points);
    EXPECT_GE(points.size(), 3u);
}

TEST(SavedPoints, ALongReplayKeepsItsPointsInTheirBound) {
    // More frames than the points hold at their first spacing: thinned, they still cover the
    // whole flight, and going back from its end finds one near each frame.
    replay::SavedPoints points;
    expect_going_back("lost_fuel_out.replay", {{11000, 10500}, {10900, 300}, {6000, 5000}}, points);
    EXPECT_LE(points.size(), replay::SavedPoints::capacity);
    EXPECT_GT(points.spacing(), replay::SavedPoints::first_spacing);
}

// A going back waits for a flight's key step. Asked at the last one of the replay's last flight,
// none comes: at the end it is still known, and becomes a replay from the start to that frame
// (the window plays it, the page says why it did not go there); asked earlier, it happens in
// flight and nothing is left waiting. Stopped rather than ended, nothing more is wanted.
TEST(SavedPoints, AGoingBackTheEndCameBeforeIsNotLost) {
    const std::string name = "mission1_renegade.replay";
    const auto nothing = [](const Game&, uint16_t, uint64_t) {};
    const std::vector<uint16_t> steps = play(name, nullptr, nothing).frames;
    ASSERT_GT(steps.size(), 2u);
    struct Case {
        size_t ask_at;  // the key step, counted from the replay's first
        bool ended;
        bool unmet;
    };
    for (const Case c : {Case{steps.size() - 1, true, true}, Case{steps.size() - 1, false, false},
                         Case{steps.size() / 2, true, false}}) {
        SCOPED_TRACE("asked at key step " + std::to_string(c.ask_at) + " of " +
                     std::to_string(steps.size()) + (c.ended ? ", ended" : ", stopped"));
        ASSERT_GT(steps[c.ask_at], 700) << "the frame asked for has passed";
        replay::SavedPoints points;
        replay::ReplaySteering s;
        s.points = &points;
        size_t step = 0;
        std::string said;
        const ::Run run = play(name, &points, nothing, [&](uint16_t frame) {
            if (step++ == c.ask_at) {
                s.typed = "700";
                EXPECT_EQ(replay::steer(s, replay::SteerKey::enter, -1, true, frame, said),
                          replay::Steered::back);
            }
        });
        EXPECT_EQ(run.verdict.ending, replay::Verdict::Ending::replay_ended);
        EXPECT_EQ(replay::go_back_unmet(s, c.ended, said), c.unmet);
        EXPECT_FALSE(points.going_back());
        EXPECT_EQ(s.from_start, c.unmet);
        if (c.unmet) {
            EXPECT_EQ(s.seek_frame, 700);
            EXPECT_NE(said.find("go back to frame 700"), std::string::npos) << said;
        }
        EXPECT_FALSE(replay::go_back_unmet(s, c.ended, said)) << "it is said once";
    }
}

}  // namespace
