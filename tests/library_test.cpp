// The library of recorded flights, flown headless by the scripts of tests/scripts: every way a
// mission is lost, each to its "MISSION FAILED" screen and the reset after it, on the CGA, and
// missions won by playing them, the way the game has them.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "data/world_layout.hpp"
#include "shell/game.hpp"
#include "test_support.hpp"
#include "video/adapter.hpp"
#include "video/lines.hpp"
#include "video/spans.hpp"
#include "video/text.hpp"

namespace {

using json = nlohmann::json;

struct Flown {
    int status = -1;
    std::vector<json> dumps;
    std::string dir;  // the run's working folder, where its screenshots land
};

Flown fly(const std::string& script, const std::string& extra_args = "") {
    Flown f;
    f.dir = test_support::temp_dir();
    const std::string command = "cd '" + f.dir + "' && '" + HOVERLANCE_BINARY +
                                "' --headless --script '" + HOVERLANCE_TEST_DIR + "/scripts/" +
                                script + "' " + extra_args + " >out.json 2>err.txt";
    const int raw = std::system(command.c_str());
    f.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::ifstream in(f.dir + "/out.json");
    f.dumps = test_support::read_dumps(in);
    return f;
}

// The picture's pixels where `words` stand are those of the words drawn in the panel colour
// on the adapter's screen of that moment: the crash screen is filled with the panel colour and
// its box with black.
void expect_words(const std::string& path, uint8_t adapter, uint16_t x, uint16_t y,
                  const std::string& words) {
    test_support::Png png;
    ASSERT_TRUE(test_support::read_png(path, png)) << path;
    auto want = std::make_unique<Game>();
    video::select_adapter(*want, adapter);
    video::fill_rect(*want, 0, 0, 319, 199, 0);
    video::draw_string(*want, x, y, want->roles.panel, words);
    int differing = 0;
    for (uint16_t py = y; py < y + 8; ++py) {
        for (uint16_t px = x; px < x + 8 * words.size(); ++px) {
            differing +=
                png.indices[static_cast<size_t>(py) * 320 + px] != video::read_pixel(*want, px, py);
        }
    }
    EXPECT_EQ(differing, 0) << words;
}

int distance(const json& s, int x, int z) {
    const double dx = x - s["heli_x"].get<int>();
    const double dz = z - s["heli_z"].get<int>();
    return static_cast<int>(std::sqrt(dx * dx + dz * dz));
}

}  // namespace

// Each loss: the state at the last frame the game reached, the state that the crash's noise
// finds (what brought the crash, before the reset), then the "MISSION FAILED" screen with the
// mission reset behind it.
TEST(LostFlights, EveryWayAMissionIsLost) {
    const struct {
        const char* script;
        int mission;
        std::function<void(const json& last, const json& crash)> cause;
    } losses[] = {
        {"lost_collision.txt", 1,
         [](const json& last, const json& crash) {
             EXPECT_EQ(last["heli_destroyed"], 0);
             EXPECT_EQ(crash["heli_destroyed"], 1) << "flown into the hangar";
             EXPECT_EQ(crash["hull_points"], 255);
             EXPECT_GT(crash["altitude"].get<int>(), 0);
             EXPECT_LE(distance(crash, 0x4000, 0x40D8), 2500 >> 6);
         }},
        {"lost_hard_landing.txt", 6,
         [](const json& last, const json& crash) {
             EXPECT_GT(last["altitude"].get<int>(), 0);
             EXPECT_EQ(crash["climb_rate"], -6) << "one a frame more than a landing takes";
             EXPECT_LE(crash["altitude"].get<int>(), 0);
             EXPECT_LT(crash["airspeed"].get<int>(), 50);
             EXPECT_EQ(crash["heli_destroyed"], 0);
             EXPECT_EQ(crash["hull_points"], 255);
         }},
        {"lost_shot_down.txt", 2,
         [](const json& last, const json& crash) {
             EXPECT_GT(last["hull_points"].get<int>(), 0);
             EXPECT_LE(crash["hull_points"].get<int>(), 0) << "the tank's tracers took the hull";
             EXPECT_EQ(crash["heli_destroyed"], 1);
             EXPECT_GT(crash["altitude"].get<int>(), 0);
             EXPECT_LT(distance(crash, 0x4000, 0x4A00), 300);
         }},
        {"lost_fuel_out.txt", 5,
         [](const json& last, const json& crash) {
             EXPECT_EQ(last["fuel"], 0);
             EXPECT_EQ(crash["fuel"], 0);
             EXPECT_EQ(crash["engine_rpm"], 0) << "the engine died with the tank empty";
             EXPECT_LT(crash["climb_rate"].get<int>(), -5);
             EXPECT_LE(crash["altitude"].get<int>(), 0);
             EXPECT_EQ(crash["heli_destroyed"], 0);
         }},
    };
    for (const auto& loss : losses) {
        SCOPED_TRACE(loss.script);
        const Flown f = fly(loss.script);
        ASSERT_EQ(f.status, 0);
        ASSERT_EQ(f.dumps.size(), 3u);
        const json& last = f.dumps[0];
        const json& crash = f.dumps[1];
        const json& reset = f.dumps[2];
        EXPECT_EQ(last["video_mode"], 4) << "on the CGA";
        EXPECT_EQ(last["mission_number"], loss.mission);
        EXPECT_EQ(last["mission_finished"], 0);
        EXPECT_EQ(crash["frame_count"], last["frame_count"].get<int>() + 1);
        loss.cause(last, crash);

        EXPECT_EQ(reset["heli_destroyed"], 0);
        EXPECT_EQ(reset["at_base"], 1);
        EXPECT_EQ(reset["hull_points"], 255);
        EXPECT_EQ(reset["mission_over"], 0);
        expect_words(f.dir + "/failed.png", '1', 96, 56, "MISSION FAILED");
    }
}

// Mission 4 won: the four guards destroyed from beyond their reach, the derrick whole, the fire
// sprayed out before the well's deadline, without a hit; landing on the home pad ends it a
// success.
TEST(WonFlights, OilBlazePutOutWithItsGuardsDestroyed) {
    const Flown f = fly("mission4_won.txt", "--clock 11:59:58.93");
    ASSERT_EQ(f.status, 0);
    ASSERT_EQ(f.dumps.size(), 2u);
    const json& decided = f.dumps[0];
    EXPECT_EQ(decided["video_mode"], 4) << "on the CGA";
    EXPECT_EQ(decided["enemy_units_left"], 0);
    for (uint16_t k = 0; k < 4; ++k) {
        const uint16_t guard = mission4_lists.object_record(k);
        EXPECT_EQ(decided["world_data"][guard + 1u].get<int>() & 0xFF, 0) << "guard " << k;
    }
    const uint16_t derrick = mission4_lists.object_record(4);
    EXPECT_EQ(decided["world_data"][derrick + 1u].get<int>() & 0xFF, 160)
        << "the derrick untouched";
    EXPECT_EQ(decided["fire_intensity"], 0);
    EXPECT_LT(distance(decided, decided["fire_x"], decided["fire_z"]), 256)
        << "sprayed from beside it";
    EXPECT_LT(decided["frame_count"].get<int>(), 2000) << "before the well explodes";
    EXPECT_EQ(decided["hull_points"], 255);
    EXPECT_EQ(decided["mission_finished"], 1);
    EXPECT_EQ(decided["mission_success"], 1);

    const json& end = f.dumps[1];
    EXPECT_EQ(end["mission_over"], 1);
    EXPECT_EQ(end["mission_success"], 1);
    EXPECT_EQ(end["at_base"], 1);
    EXPECT_LT(distance(end, 0x4000, 0x4000), 256) << "on the home pad";
    expect_words(f.dir + "/end.png", '1', 80, 56, "MISSION SUCCESSFUL!");
}

// Mission 2 won under fire, with the camp's defenders firing as the game has them: the tank and
// the south-east tower destroyed on the way, the helicopter comes down where the north-west
// tower's tracers are not while the tower and the guard hut still fire (sixteen shots at least
// have brought the reinforcements forward to their earliest frame), the prisoners board just
// before the reinforcements come, and landing on the north-east base ends the mission a
// success.
TEST(WonFlights, PowRescueUnderTheCampsFire) {
    const Flown f = fly("mission2_under_fire.txt");
    ASSERT_EQ(f.status, 0);
    ASSERT_EQ(f.dumps.size(), 2u);
    const json& decided = f.dumps[0];
    const auto strength = [&](uint16_t k) {
        return decided["world_data"][mission2_lists.object_record(k) + 1u].get<int>() & 0xFF;
    };
    EXPECT_EQ(decided["video_mode"], 0x0D) << "on the EGA";
    EXPECT_EQ(strength(1), 0) << "the tank";
    EXPECT_EQ(strength(13), 0) << "the south-east tower";
    EXPECT_GT(strength(12), 0) << "the north-west tower fires on";
    EXPECT_GT(strength(15), 0) << "the guard hut fires on";
    EXPECT_EQ(decided["reinforcement_frame"], 1180) << "the camp fired at the helicopter";
    EXPECT_LT(decided["frame_count"].get<int>(), 1180) << "aboard before the reinforcements";
    EXPECT_EQ(decided["altitude"], 0);
    EXPECT_LT(distance(decided, decided["pickup_x"], decided["pickup_z"]), 512);
    const int tower = distance(decided, 0x3F90, 0x5160);
    EXPECT_GT(tower, 7 * 99 + 25) << "beyond the seventh step of the tower's tracers";
    EXPECT_LT(tower, 8 * 99 - 25) << "short of the eighth";
    EXPECT_GT(decided["hull_points"].get<int>(), 0);
    EXPECT_EQ(decided["pows_loaded"].get<int>() + decided["pows_killed"].get<int>(), 24);
    EXPECT_GE(decided["pows_loaded"].get<int>(), 18);
    EXPECT_EQ(decided["mission_finished"], 1);
    EXPECT_EQ(decided["mission_success"], 1);

    const json& end = f.dumps[1];
    EXPECT_EQ(end["mission_over"], 1);
    EXPECT_EQ(end["mission_success"], 1);
    EXPECT_EQ(end["at_base"], 1);
    EXPECT_LT(distance(end, 0x5400, 0x5400), 256) << "on the north-east base";
    expect_words(f.dir + "/end.png", '2', 80, 56, "MISSION SUCCESSFUL!");
}
