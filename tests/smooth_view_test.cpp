// The smooth view over recorded flights: at a game frame's instant it is the sharp view of that
// frame; between frames it moves toward the predicted one; off the world it is the game's own
// picture.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "frontends/common/screen_conversion.hpp"
#include "math/vector_angle.hpp"
#include "shell/game.hpp"
#include "test_support.hpp"
#include "view/prediction.hpp"
#include "view/scene_match.hpp"
#include "view/sharp_view.hpp"
#include "view/smooth_view.hpp"
#include "world/view_cone.hpp"

namespace {

constexpr int game_width = 320;
constexpr int game_height = 200;

std::array<uint32_t, 16> colour_numbers() {
    std::array<uint32_t, 16> n{};
    for (uint32_t i = 0; i < n.size(); ++i) {
        n[i] = i;
    }
    return n;
}

// A picture of `width` x `height` colour numbers, drawn into by a view.
struct Picture {
    Picture(int width, int height)
        : pixels(static_cast<std::size_t>(width) * height),
          target{pixels.data(), width, height, width, colour_numbers()} {}
    std::vector<uint32_t> pixels;
    view::Target target;
};

// The host's clock as a frontend reads its own: reading it moves nothing.
uint64_t clock_of(const Game& g) {
    return const_cast<Game&>(g).pc.host().now_clocks();
}

TEST(SmoothView, IsTheSharpViewAtEachFrameAndTheGamesPictureOffTheWorld) {
    const std::string script =
        test_support::file_text(test_support::recorded_script("combat_land_at_base.txt"));
    view::Prediction prediction;
    view::SmoothView smooth;
    view::SharpView sharp;
    view::Scene shown;
    Picture drawn(640, 400);
    Picture want(640, 400);
    int frames = 0;
    int moved = 0;
    int off_world = 0;
    int blended = 0;
    bool key_step = false;
    test_support::run_watching(
        script,
        [&](const Game& g) {
            if (screen::screen_format(g.pc.video()).width != game_width) {
                return;  // the text screen: no view draws over it
            }
            std::vector<uint8_t> classic(game_width * game_height);
            screen::convert_indices(g.pc.video(), classic.data(), game_width);
            const uint64_t now = clock_of(g);
            if (!view::has_world(g)) {
                smooth.stop();
                smooth.draw_picture(now, classic.data(), drawn.target);
                sharp.draw_picture(view::Scene{}, classic.data(), want.target);
                ++off_world;
                EXPECT_TRUE(drawn.pixels == want.pixels) << "off the world at " << now;
                return;
            }
            if (!key_step) {
                return;
            }
            key_step = false;
            view::take_scene(g, shown);
            prediction.predict(g, now);
            smooth.frame(shown, &prediction, now);
            EXPECT_EQ(smooth.progress(now), 0U);
            smooth.draw_picture(now, classic.data(), drawn.target);
            sharp.draw_picture(shown, classic.data(), want.target);
            ++frames;
            if (smooth.blend(now) != 4096) {
                // Not the frame foreseen: the view goes on from where it stood.
                ++blended;
            } else {
                EXPECT_TRUE(drawn.pixels == want.pixels) << "frame " << g.state.frame_count;
            }
            EXPECT_FALSE(smooth.moving(now));
            if (!prediction.valid()) {
                EXPECT_FALSE(smooth.moving(now + 20000));
                return;
            }
            ASSERT_GT(prediction.frame_time(), now);
            // From the predicted frame's instant on, the view is the predicted frame.
            const uint64_t then = prediction.frame_time();
            EXPECT_EQ(smooth.progress(then), 4096U);
            EXPECT_EQ(smooth.progress(then + 100000), 4096U);
            EXPECT_LE(smooth.progress((now + then) / 2), 4096U / 2 + 1);
            EXPECT_GE(smooth.progress((now + then) / 2), 4096U / 2 - 1);
            if (smooth.moving(then)) {
                ++moved;
            }
            smooth.draw_over(then, drawn.target);
            sharp.draw_over(prediction.scene(), want.target);
            EXPECT_TRUE(drawn.pixels == want.pixels) << "foreseen frame " << g.state.frame_count;
            EXPECT_FALSE(smooth.moving(then));
            EXPECT_FALSE(smooth.moving(then + 1000));
        },
        [&](Game&) { key_step = true; });
    EXPECT_GT(frames, 300);
    EXPECT_GT(moved, 300);
    EXPECT_GT(off_world, 10);
    EXPECT_LT(blended, frames / 4);
    std::cout << frames << " frames, " << blended << " not foreseen, " << moved << " moving\n";
}

// Two frames of one world: the same two huts of one model side by side and a tower, seen from a
// helicopter that has moved and turned between them; the second frame lists them in another
// order and lacks the tower. Each hut is found as itself, the tower nowhere.
TEST(SceneMatch, FindsEachThingAgainByItsPlaceInTheWorld) {
    static constexpr std::array<uint16_t, 4> hut_words = {0, 0, 0, 0xAAAA};
    static constexpr std::array<uint16_t, 4> tower_words = {0, 0, 0, 0xAAAA};
    const world::Polygon hut(world::ConstWords(std::span<const uint16_t>(hut_words)), 0);
    const world::Polygon tower(world::ConstWords(std::span<const uint16_t>(tower_words)), 0);
    struct Thing {
        const world::Polygon* model;
        int x;
        int z;
    };
    // The huts 60 apart, nearer each other than the helicopter moves in a frame.
    const std::array<Thing, 3> things = {
        {{&hut, 17000, 16400}, {&hut, 17000, 16460}, {&tower, 16900, 17100}}};
    const auto seen_from = [&](uint16_t x, uint16_t z, uint8_t heading, std::span<const int> order,
                               view::Scene& scene) {
        scene.world = true;
        scene.heli_x = x;
        scene.heli_z = z;
        scene.heading = heading;
        scene.object_count = 0;
        for (const int i : order) {
            const Thing& t = things[static_cast<std::size_t>(i)];
            // Placed as the game places a thing: its length along its bearing less the heading.
            const auto dx = static_cast<int16_t>(t.x - x);
            const auto dz = static_cast<int16_t>(t.z - z);
            const auto off = static_cast<BinaryAngle>(heading - math::vector_angle(dx, dz));
            const auto length = static_cast<int16_t>(std::lround(std::hypot(dx, dz)));
            const world::ViewPosition p = world::position_at(length, off, -20);
            DrawItem& item = scene.objects[scene.object_count++];
            item.polygon = *t.model;
            item.right = p.right;
            item.up = p.up;
            item.depth = p.depth;
        }
    };
    auto a = std::make_unique<view::Scene>();
    auto b = std::make_unique<view::Scene>();
    const std::array<int, 3> first = {0, 1, 2};
    const std::array<int, 2> second = {1, 0};
    // Heading 0 looks along x; a frame later 150 on and turned 4 256ths of a turn.
    seen_from(16000, 16420, 0, first, *a);
    seen_from(16150, 16430, 4, second, *b);
    view::SceneMatch match;
    view::match_scenes(*a, *b, match);
    EXPECT_EQ(match.objects[0], 1);  // the first hut is the second frame's second item
    EXPECT_EQ(match.objects[1], 0);
    EXPECT_EQ(match.objects[2], -1);  // the tower is gone
    view::match_scenes(*b, *a, match);
    EXPECT_EQ(match.objects[0], 1);
    EXPECT_EQ(match.objects[1], 0);
}

// The recorded flights the smooth view is watched over: banked turns and climbs, the renegade
// under fire, the jet and the guards of mission 4, the rescue under the camp's fire, ships, a
// flight into a hangar.
struct Flight {
    const char* script;
    char adapter;  // '1' CGA, '2' EGA, 0 the adapter the flight was recorded on
    // From this frame of the first flight to the next 240, the player banks and climbs: a
    // stand-in for a player who turns and pitches while the flight's own keys go on.
    int manoeuvres = 0;
};

std::vector<Flight> every_flight() {
    return {{"mission1_renegade.txt", '1'},
            {"mission1_renegade.txt", '2', 1880},
            {"mission4_won.txt", '1', 600},
            {"mission4_won.txt", '2'},
            {"mission2_rescue.txt", '1'},
            {"mission2_rescue.txt", '2', 300},
            {"mission2_under_fire.txt", 0, 1150},
            {"mission3_ships.txt", 0, 5000},
            {"lost_collision.txt", 0},
            {"combat_land_at_base.txt", 0, 200}};
}

std::string name_of(const Flight& f) {
    const std::string n = f.script;
    return n.substr(0, n.size() - 4) +
           (f.adapter == '1'   ? "_cga"
            : f.adapter == '2' ? "_ega"
                               : "") +
           (f.manoeuvres != 0 ? "_manoeuvring" : "");
}

// The manoeuvres, in rounds of 24 frames: the bank set at a round's first frame (and the roll
// with it, as the keys keep them), then the nose held down for eight frames, then up for eight.
constexpr int manoeuvre_frames = 240;
constexpr std::array<int16_t, 7> banks = {16, 32, -16, -48, 0, 48, -32};
constexpr pc::Keystroke nose_down{0, 0x48};  // the arrow up
constexpr pc::Keystroke nose_up{0, 0x50};

struct Manoeuvre {
    bool climb = false;
    bool set_bank = false;
    int16_t bank = 0;
    const pc::Keystroke* held = nullptr;
};

// The flights keep low; the player climbs to this height first, so that the nose may go down
// and the flight go on.
constexpr int16_t manoeuvre_height = 200;

Manoeuvre manoeuvre_at(const Flight& f, int flight, int frame, int16_t altitude) {
    Manoeuvre m;
    const int into = frame - f.manoeuvres;
    if (f.manoeuvres == 0 || flight != 0 || into < 0 || into >= manoeuvre_frames || altitude <= 0) {
        return m;
    }
    m.climb = into == 0 && altitude < manoeuvre_height;
    const int phase = into % 24;
    m.set_bank = phase == 0;
    m.bank = banks[static_cast<std::size_t>(into / 24) % banks.size()];
    m.held = phase >= 16 ? &nose_up : phase >= 8 ? &nose_down : nullptr;
    return m;
}

constexpr int width = 1920 / 4;
constexpr int height = 1080 / 4;
// The presentations from one frame to the next: at the frame's instant and eight between.
constexpr int presentations = 9;
// Screen positions are in the output's pixels; what a motion may wander back by and still be
// one way: the view places points to a 256th of the game's unit, so a far point's place on the
// screen wobbles by a few thousandths of a pixel.
constexpr double wander = 0.05;

// A quantity seen at successive presentations: whether it ever turned back.
struct Course {
    double first = 0;
    double last = 0;
    int rises = 0;
    int falls = 0;
    void add(double v, bool start) {
        if (!start) {
            rises += v > last + wander;
            falls += v < last - wander;
        } else {
            first = v;
        }
        last = v;
    }
    bool monotonic() const { return rises == 0 || falls == 0; }
};

double apart(const view::ItemPlace& a, const view::ItemPlace& b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

// Everything that moves in a placed world, in the scene's order: markings, objects, shots.
std::vector<view::ItemPlace> items_of(const view::Scene& scene, const view::WorldPlace& p) {
    std::vector<view::ItemPlace> all(p.ground.begin(),
                                     p.ground.begin() + scene.record.ground_count);
    all.insert(all.end(), p.objects.begin(), p.objects.begin() + scene.object_count);
    all.insert(all.end(), p.shots.begin(), p.shots.begin() + scene.record.shot_count);
    return all;
}

// An item's way, for a failure's message.
std::string way_of(const std::vector<std::vector<view::ItemPlace>>& ways, std::size_t i) {
    std::ostringstream out;
    for (const auto& at : ways) {
        out << " (" << at[i].x << ", " << at[i].y << ")";
    }
    return out.str();
}

struct Tally {
    int frames = 0;
    int steady = 0;
    int blended = 0;
    int banked = 0;
    int climbing = 0;
    int with_shots = 0;
    int moving_items = 0;
    int matched = 0;
    int items = 0;
    double largest_step = 0;
    int largest_at = 0;
    std::string largest_way;
    double largest_blend_step = 0;
};

class SmoothViewFlight : public testing::TestWithParam<Flight> {};

// Over each recorded flight, nine presentations from each frame to the next: at each frame's
// instant the view is that frame's sharp view (and the presentation just before it already
// showed it, when it was foreseen); between frames the horizon and every item move one way
// only; after a frame that was not foreseen, no presentation moves anything by more than half of
// what the blend has to make up.
TEST_P(SmoothViewFlight, MovesSteadilyFromEachFrameToTheNext) {
    const Flight& f = GetParam();
    const std::string name = name_of(f);
    std::string script = test_support::file_text(test_support::recorded_script(f.script));
    if (f.adapter != 0) {
        script = test_support::on_adapter(script, f.adapter);
    }
    const test_support::ScriptInput input = test_support::script_input(script);
    view::Prediction prediction;
    view::SmoothView smooth;
    view::SharpView sharp;
    view::Scene shown;
    Picture drawn(width, height);
    Picture before(width, height);
    Picture want(width, height);
    // Large: kept out of the stack.
    auto places = std::make_unique<std::array<view::WorldPlace, presentations + 2>>();
    auto own = std::make_unique<view::WorldPlace>();
    auto stood_place = std::make_unique<view::WorldPlace>();
    Tally tally;
    int flight = -1;
    int last = 1 << 30;
    bool key_step = false;
    bool foreseen = false;  // the frame before had a prediction, made with the input as it came
    bool toward = false;    // and the view moved toward it: it came later than that frame
    int stepping_flight = -1;
    Manoeuvre planned;
    int planned_for = -1;
    std::map<int, int> last_named;  // each flight's last frame the script names
    for (const auto& [key, changed] : input.changes) {
        last_named[key.first] = std::max(last_named[key.first], key.second);
    }
    int stepped = 1 << 30;
    std::set<int> manoeuvred;  // the frames of the first flight whose bank was set
    test_support::run_watching(
        script,
        [&](const Game& g) {
            if (!view::has_world(g)) {
                smooth.stop();
                foreseen = false;
                return;
            }
            if (!key_step) {
                return;
            }
            key_step = false;
            const int frame = g.state.frame_count;
            if (frame <= last) {
                ++flight;
            }
            last = frame;
            const uint64_t now = clock_of(g);
            // (Past the script's last frame, its keys come after waits, at frames it does not
            // name.)
            const bool steady = foreseen && !input.changes.contains({flight, frame}) &&
                                frame <= last_named[flight] &&
                                !(flight == 0 && manoeuvred.contains(frame));
            view::take_scene(g, shown);
            // Where the view stands as the frame comes, before it is told.
            smooth.draw_over(now, before.target);
            const uint32_t stood = smooth.progress(now);
            view::SceneMix mix;
            smooth.mix_at(now, mix);
            view::place_world(mix, width, height, *stood_place);
            const auto held = input.held.find({flight, frame + 1});
            std::span<const pc::Keystroke> keys;
            if (held != input.held.end()) {
                keys = {&held->second, 1};
            }
            planned = manoeuvre_at(f, flight, frame + 1, g.heli.altitude);
            planned_for = frame + 1;
            if (planned.held != nullptr) {
                keys = {planned.held, 1};
            }
            prediction.predict(g, now, keys);
            smooth.frame(shown, &prediction, now);
            ++tally.frames;
            tally.banked += shown.record.bank != 0;
            tally.with_shots += shown.record.shot_count != 0;

            // No delay: the presentation at the frame's instant is the frame.
            smooth.draw_over(now, drawn.target);
            sharp.draw_over(shown, want.target);
            const bool blending = smooth.blend(now) != view::SceneMix::whole;
            if (steady) {
                ++tally.steady;
                EXPECT_FALSE(blending) << name << " frame " << frame << ": foreseen, yet blended";
                EXPECT_EQ(smooth.progress(now), 0U);
                EXPECT_TRUE(drawn.pixels == want.pixels)
                    << name << " frame " << frame << ": not the sharp view at its instant";
                // ... and the presentation just before it already was (no jump at the frame),
                // unless the frame came at the same instant as the one before (the game late).
                EXPECT_TRUE(before.pixels == want.pixels || !toward)
                    << name << " frame " << frame << ": the foreseen frame is not the one that came"
                    << " (the view stood " << stood << "/4096 toward it)";
            } else if (blending) {
                ++tally.blended;
                // The view goes on from where it stood: the horizon as it was.
                smooth.mix_at(now, mix);
                view::place_world(mix, width, height, (*places)[0]);
                EXPECT_NEAR((*places)[0].horizon, stood_place->horizon, 1e-6)
                    << name << " " << frame;
                EXPECT_NEAR((*places)[0].slope, stood_place->slope, 1e-9) << name << " " << frame;
            } else {
                EXPECT_TRUE(drawn.pixels == want.pixels) << name << " frame " << frame;
            }
            foreseen = prediction.valid();
            toward = foreseen && prediction.frame_time() > now;
            if (!prediction.valid()) {
                return;
            }
            // The presentations up to the next frame, and one a clock before it.
            const uint64_t then = prediction.frame_time();
            for (int j = 0; j <= presentations; ++j) {
                const uint64_t at =
                    j < presentations
                        ? now + (then - now) * static_cast<uint64_t>(j) / presentations
                        : then - 1;
                smooth.mix_at(at, mix);
                ASSERT_GT(mix.count, 0);
                ASSERT_EQ(mix.scenes[0], mix.scenes[0]);
                view::place_world(mix, width, height, (*places)[j]);
            }
            const view::WorldPlace* p = places->data();
            // The horizon: its row and slope.
            Course row;
            Course slope;
            for (int j = 0; j <= presentations; ++j) {
                row.add(p[j].horizon, j == 0);
                slope.add(p[j].slope, j == 0);
            }
            tally.climbing += row.first != row.last;
            if (!blending) {
                EXPECT_TRUE(row.monotonic() && slope.monotonic())
                    << name << " frame " << frame << ": the horizon turned back";
            }
            // Each item.
            view::SceneMix alone;
            alone.count = 1;
            alone.scenes[0] = &shown;
            alone.weights[0] = view::SceneMix::whole;
            view::place_world(alone, width, height, *own);
            // Between the frames, when no blend is left, the mix is the frame and the next.
            smooth.mix_at(then - 1, mix);
            const view::SceneMatch* to_next = mix.count == 2 ? mix.matches[1] : nullptr;
            const int count = shown.object_count;
            tally.items += count;
            for (int i = 0; i < count && to_next != nullptr; ++i) {
                tally.matched += to_next->objects[i] >= 0;
            }
            // Each item's way, presentation by presentation.
            std::vector<std::vector<view::ItemPlace>> ways;
            for (int j = 0; j <= presentations; ++j) {
                ways.push_back(items_of(shown, p[j]));
            }
            const std::vector<view::ItemPlace> mine = items_of(shown, *own);
            for (std::size_t i = 0; i < mine.size(); ++i) {
                Course x;
                Course y;
                bool seen = true;
                double largest = 0;
                for (int j = 0; j <= presentations; ++j) {
                    const view::ItemPlace& at = ways[j][i];
                    seen = seen && at.seen;
                    x.add(at.x, j == 0);
                    y.add(at.y, j == 0);
                    if (j > 0) {
                        largest = std::max(largest, apart(ways[j - 1][i], at));
                    }
                }
                if (!seen) {
                    continue;
                }
                tally.moving_items += x.first != x.last || y.first != y.last;
                if (!blending) {
                    EXPECT_TRUE(x.monotonic() && y.monotonic())
                        << name << " frame " << frame << " item " << i << ": turned back on its way"
                        << way_of(ways, i);
                    if (largest > tally.largest_step) {
                        tally.largest_step = largest;
                        tally.largest_at = frame;
                        tally.largest_way = way_of(ways, i);
                    }
                    continue;
                }
                // In a blend: what it makes up, from where the view stood (its first
                // presentation) to the frame, and the frame's own way toward the next.
                const double owed =
                    apart(ways[0][i], mine[i]) + apart(mine[i], ways[presentations][i]);
                tally.largest_blend_step = std::max(tally.largest_blend_step, largest);
                EXPECT_LE(largest, owed / 2 + 0.5)
                    << name << " frame " << frame << " item " << i << ": jumped in the blend";
            }
        },
        [&](Game& g) {
            key_step = true;
            const int frame = g.state.frame_count;
            if (frame < stepped) {
                ++stepping_flight;
            }
            stepped = frame;
            // What the player chose as the frame before ended (the pass moves before its keys).
            const Manoeuvre m =
                stepping_flight == flight && frame == planned_for ? planned : Manoeuvre{};
            if (m.climb) {
                g.heli.altitude = manoeuvre_height;
            }
            if (m.set_bank) {
                g.heli.bank = m.bank;
                g.heli.view_roll = static_cast<uint16_t>(static_cast<uint8_t>(-m.bank / 4));
                manoeuvred.insert(frame);
            }
            if (m.held != nullptr) {
                g.pc.keyboard().type(*m.held);
            }
        });
    std::cout << name << ": " << tally.frames << " frames (" << tally.steady << " foreseen, "
              << tally.blended << " blended, " << tally.banked << " banked, " << tally.climbing
              << " with the horizon moving, " << tally.with_shots << " with shots); "
              << tally.matched << " of " << tally.items << " objects found in the next frame, "
              << tally.moving_items << " items moving; largest step " << tally.largest_step
              << " px (frame " << tally.largest_at << ":" << tally.largest_way << "), in a blend "
              << tally.largest_blend_step << " px at " << width << " x " << height << "\n";
    EXPECT_GT(tally.steady, tally.frames / 2) << name;
    EXPECT_GT(tally.moving_items, 0) << name;
    if (f.manoeuvres != 0) {
        EXPECT_GT(tally.banked, 0) << name;
        EXPECT_GT(tally.climbing, 0) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(Recorded, SmoothViewFlight, testing::ValuesIn(every_flight()),
                         [](const testing::TestParamInfo<Flight>& info) {
                             return name_of(info.param);
                         });

}  // namespace
