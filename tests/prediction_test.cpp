// The prediction beside the recorded flights: the real game's pictures and state are the same
// with it as without it, and where no input comes at a frame's key step the predicted frame is
// the real one, byte for byte, or there is none where the real pass is no frame (a crash, the
// mission's end).
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <iostream>
#include <map>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "frontends/headless/script.hpp"
#include "frontends/replay/save_state.hpp"
#include "shell/game.hpp"
#include "test_support.hpp"
#include "view/prediction.hpp"
#include "view/sharp_view.hpp"

namespace {

using test_support::FrameKey;
using test_support::on_adapter;
using test_support::script_input;
using test_support::ScriptInput;

// Each picture of a run that ends a pass of the frame loop: one after the pass's key step that
// holds a whole window.
struct FrameEnds {
    bool key_step = false;
    bool at_end(const Game& g) {
        if (!key_step || !view::has_world(g)) {
            return false;
        }
        key_step = false;
        return true;
    }
};

// Each picture of a run, as a digest of the screen and, at a frame's end, a digest of the state
// as a save state holds it (the records, the machine, the screen): thousands of frames' states
// whole would take gigabytes.
struct Seen {
    std::vector<std::size_t> screens;
    std::vector<std::size_t> frame_ends;
    bool operator==(const Seen&) const = default;
};

std::size_t state_digest(const Game& g) {
    return std::hash<std::string>{}(replay::save_state(g));
}

std::size_t screen_digest(const Game& g) {
    const pc::VideoMemory& v = g.pc.video();
    std::size_t d = std::hash<std::string_view>{}(
        std::string_view(reinterpret_cast<const char*>(v.cga().data()), v.cga().size()));
    for (const auto& plane : v.ega()) {
        d = d * 31 + std::hash<std::string_view>{}(std::string_view(
                         reinterpret_cast<const char*>(plane.data()), plane.size()));
    }
    return d;
}

Seen run_seeing(const std::string& script,
                const std::function<void(const Game&, std::size_t)>& at_frame_end) {
    Seen seen;
    FrameEnds ends;
    test_support::run_watching(
        script,
        [&](const Game& g) {
            seen.screens.push_back(screen_digest(g));
            if (ends.at_end(g)) {
                seen.frame_ends.push_back(state_digest(g));
                at_frame_end(g, seen.frame_ends.back());
            }
        },
        [&](Game&) { ends.key_step = true; });
    return seen;
}

struct Flight {
    const char* script;
    char adapter;
};

// The crash, the dialogs, the renegade, the rescue, the mission's end at the pad, under fire.
constexpr std::array<const char*, 7> flights = {
    "hard_landing_crash.txt", "keys_flight.txt",  "lost_shot_down.txt",  "mission1_renegade.txt",
    "mission2_rescue.txt",    "mission4_won.txt", "mission6_rescue.txt",
};

std::vector<Flight> every_flight() {
    std::vector<Flight> all;
    for (const char adapter : {'1', '2'}) {
        for (const char* flight : flights) {
            all.push_back({flight, adapter});
        }
    }
    return all;
}

class PredictionFlight : public testing::TestWithParam<Flight> {};

TEST_P(PredictionFlight, LeavesTheGameAloneAndForeseesTheNextFrame) {
    const Flight& f = GetParam();
    const std::string script =
        on_adapter(test_support::file_text(test_support::recorded_script(f.script)), f.adapter);
    const std::string name = std::string(f.script) + (f.adapter == '1' ? " cga" : " ega");
    const ScriptInput input = script_input(script);
    auto has_input = [&input](FrameKey k) { return input.changes.contains(k); };

    const Seen alone = run_seeing(script, [](const Game&, std::size_t) {});

    view::Prediction prediction;
    int flight = -1;
    int last = 1 << 30;
    bool pending = false;
    FrameKey foreseen{};
    std::size_t foreseen_state = 0;
    int exact = 0;
    int differing_at_input = 0;
    int refused = 0;
    // A prediction still waiting for its frame when another frame ends (or the run ends): the
    // real pass it foresaw was no frame.
    auto unmet = [&] {
        if (pending && !has_input(foreseen)) {
            ADD_FAILURE() << name << ": flight " << foreseen.first << " frame " << foreseen.second
                          << " foreseen but the real pass was no frame";
        }
        pending = false;
    };
    const Seen beside = run_seeing(script, [&](const Game& g, std::size_t state) {
        const int frame = g.state.frame_count;
        if (frame <= last) {
            ++flight;
        }
        last = frame;
        const FrameKey now{flight, frame};
        if (pending && foreseen == now) {
            if (state == foreseen_state) {
                ++exact;
            } else if (has_input(now)) {
                ++differing_at_input;
            } else {
                ADD_FAILURE() << name << ": flight " << flight << " frame " << frame
                              << " differs from its prediction with no input between";
            }
            pending = false;
        }
        unmet();
        // The test reads the host's clock as a frontend reads its own: reading it moves nothing.
        const uint64_t clock = const_cast<Game&>(g).pc.host().now_clocks();
        const auto held = input.held.find({flight, frame + 1});
        std::span<const pc::Keystroke> keys;
        if (held != input.held.end()) {
            keys = {&held->second, 1};
        }
        if (prediction.predict(g, clock, keys)) {
            pending = true;
            foreseen = {flight, frame + 1};
            foreseen_state = state_digest(prediction.game());
            EXPECT_TRUE(prediction.scene().world);
        } else {
            ++refused;
        }
    });
    // The script's end stops the run at a key step: its last prediction is left unmet.
    EXPECT_TRUE(beside == alone) << name << ": the prediction changed the real game";
    EXPECT_GT(exact, 0) << name;
    std::cout << name << ": " << alone.screens.size() << " pictures, " << alone.frame_ends.size()
              << " frames; " << exact << " frames foreseen exactly, " << differing_at_input
              << " changed by the input at their key step, " << refused << " passes refused\n";
}

INSTANTIATE_TEST_SUITE_P(Recorded, PredictionFlight, testing::ValuesIn(every_flight()),
                         [](const testing::TestParamInfo<Flight>& info) {
                             std::string n = info.param.script;
                             n = n.substr(0, n.size() - 4) +
                                 (info.param.adapter == '1' ? "_cga" : "_ega");
                             return n;
                         });

}  // namespace
