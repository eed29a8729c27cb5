// A watched replay's next frame foreseen from its recording: at every frame's end the copy is
// given the calls the replay holds next, and the frame it foresees is the real next frame, byte
// for byte, wherever it foresees one; the replay plays exactly as it does unwatched.
#include <gtest/gtest.h>

#include <cstdint>
#include <iostream>
#include <string>
#include <vector>

#include "frontends/replay/playback_fork.hpp"
#include "frontends/replay/save_state.hpp"
#include "frontends/replay/saved_points.hpp"
#include "frontends/replay/session.hpp"
#include "pc/virtual_host.hpp"
#include "shell/game.hpp"
#include "test_support.hpp"
#include "view/prediction.hpp"
#include "view/sharp_view.hpp"

namespace {

// As fast as it goes: the recording's own clock is the only one.
class NoPace : public replay::Pacing {
  public:
    void start(uint64_t) override {}
    void keep_pace(uint64_t) override {}
};

// The watching host: at each picture that ends a pass of the frame loop (after its key step,
// with a whole window), `at_frame_end` looks.
class FrameEndWatcher : public pc::VirtualHost {
  public:
    explicit FrameEndWatcher(Game& g) : game_(g) {}
    std::function<void(const Game&)> at_frame_end;
    std::function<void(uint16_t)> at_key_step;
    void key_step(pc::Machine&, uint16_t frame) override {
        key_step_ = true;
        if (at_key_step) {
            at_key_step(frame);
        }
    }
    void display_changed(pc::Machine&) override {
        if (key_step_ && view::has_world(game_)) {
            key_step_ = false;
            at_frame_end(game_);
        }
    }

  private:
    Game& game_;
    bool key_step_ = false;
};

struct Watched {
    replay::Verdict verdict;
    std::vector<std::string> states;  // at every frame's end
};

// Where a watched replay goes back to a frame gone by, from its saved points: when its flight
// first reaches frame `from`, back to frame `to`.
struct GoingBack {
    uint16_t from = 0;
    uint16_t to = 0;
};

// Plays the replay at `path`; with `predict`, foresees every next frame from the recording and
// checks each against the frame that comes; with `back`, goes back once as it says.
Watched watch(const std::string& path, bool predict, const GoingBack* back = nullptr) {
    Watched w;
    auto replay = std::make_unique<replay::Replay>();
    std::vector<std::string> lines;
    bool stopped = false;
    EXPECT_TRUE(replay::open_replay_file(path, *replay, lines, stopped)) << path;
    auto g = std::make_unique<Game>();
    FrameEndWatcher watcher(*g);
    NoPace pace;
    replay::Session session(*g, watcher);
    replay::SavedPoints points;
    session.play(
        *replay, path, pace, [] { return false; }, false, back != nullptr ? &points : nullptr);
    view::Prediction prediction;
    replay::PlaybackFork fork(const_cast<replay::Playback&>(*session.playback()));
    bool pending = false;
    uint16_t foreseen_frame = 0;
    std::string foreseen;
    int exact = 0;
    int refused = 0;
    bool gone_back = false;
    watcher.at_key_step = [&](uint16_t frame) {
        if (back != nullptr && !gone_back && frame == back->from) {
            points.go_back_to(back->to);
            gone_back = true;
        } else if (gone_back && pending && frame < foreseen_frame - 1) {
            pending = false;  // gone back: the frame foreseen before is not the next
        }
    };
    watcher.at_frame_end = [&](const Game& game) {
        const std::string state = replay::save_state(game);
        w.states.push_back(state);
        if (!predict) {
            return;
        }
        if (pending) {
            // The frame foreseen comes next, and is the one foreseen.
            EXPECT_EQ(game.state.frame_count, foreseen_frame) << path;
            if (state == foreseen) {
                ++exact;
            } else {
                ADD_FAILURE() << path << ": frame " << game.state.frame_count
                              << " is not the frame foreseen from the recording";
            }
        }
        const uint64_t now = const_cast<Game&>(game).pc.host().now_clocks();
        pending = prediction.predict(game, now, fork);
        if (pending) {
            foreseen_frame = prediction.game().state.frame_count;
            foreseen = replay::save_state(prediction.game());
        } else {
            ++refused;
        }
    };
    w.verdict = session.run();
    if (predict) {
        EXPECT_GT(exact, 0) << path;
        std::cout << path << ": " << w.states.size() << " frames, " << exact
                  << " foreseen exactly, " << refused << " passes refused\n";
    }
    return w;
}

class ReplayPrediction : public testing::TestWithParam<const char*> {};

TEST_P(ReplayPrediction, ForeseesEveryFrameAndChangesNothing) {
    const std::string path = test_support::recorded_replay(GetParam());
    const Watched alone = watch(path, false);
    const Watched beside = watch(path, true);
    EXPECT_EQ(beside.verdict.status, alone.verdict.status);
    EXPECT_EQ(alone.verdict.ending, replay::Verdict::Ending::replay_ended) << alone.verdict.summary;
    EXPECT_EQ(beside.verdict.ending, alone.verdict.ending) << beside.verdict.summary;
    EXPECT_TRUE(beside.states == alone.states) << path << ": the prediction changed the replay";
}

// Gone back to a frame gone by from a saved point taken while the next frame's lines were read
// ahead: the replay plays on from there as recorded, and every frame foreseen after it comes.
TEST(ReplayPrediction, GoingBackFromASavedPointReadsAheadAgain) {
    const std::string path = test_support::recorded_replay("lost_shot_down.replay");
    const GoingBack back{700, 300};
    const Watched w = watch(path, true, &back);
    EXPECT_EQ(w.verdict.ending, replay::Verdict::Ending::replay_ended) << w.verdict.summary;
    EXPECT_GT(w.states.size(), watch(path, false).states.size()) << "it went back";
}

// A quick load in the window, a collision, shots in flight and a crash under fire, the renegade
// and the jet in motion.
INSTANTIATE_TEST_SUITE_P(Recorded, ReplayPrediction,
                         testing::Values("window_quick_load.replay", "lost_collision.replay",
                                         "lost_shot_down.replay", "mission1_renegade.replay"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             std::string n = info.param;
                             return n.substr(0, n.size() - 7);
                         });

}  // namespace
