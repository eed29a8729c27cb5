// The library of recorded flights in tests/replays, played back headless to their checksums:
// every way a mission is lost, each to its "MISSION FAILED" screen and the reset after it, on
// the CGA, and every mission decided by playing it the way the game has it, each to its end
// screen.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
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

// Plays tests/replays/NAME.replay back headless and looks at it with the observing commands
// (frame, wait, dump, screenshot) of tests/scripts/NAME.txt, the script that flew it: the keys
// come from the replay, which stops with status 1 at the first stored checksum of the screen
// or the state that differs. Each flight is kept in both formats.
test_support::RunResult replay(const std::string& name) {
    std::istringstream script(
        test_support::file_text(test_support::recorded_script(name + ".txt")));
    std::string look;
    for (std::string line; std::getline(script, line);) {
        std::istringstream words(line);
        std::string command;
        words >> command;
        if (command != "key" && command != "hold" && command != "stick") {
            look += line + '\n';
        }
    }
    const auto play = [&](const std::string& file) {
        return test_support::run_command(look, "--headless --replay '" +
                                                   test_support::recorded_replay(file) +
                                                   "' --script script.txt");
    };
    // The format-2 copy of the same flight (tests/replays/v2) plays to the same dumps, with its
    // own checksums of the screen memory, the clock and the speaker.
    const test_support::RunResult first = play(name + ".replay");
    const test_support::RunResult second = play("v2/" + name + ".replay");
    EXPECT_EQ(second.status, 0) << second.err;
    EXPECT_EQ(second.err, "");
    EXPECT_TRUE(first.out == second.out) << name << ": the format-2 copy plays otherwise";
    return first;
}

int distance(const json& s, int x, int z) {
    const double dx = x - s["heli_x"].get<int>();
    const double dz = z - s["heli_z"].get<int>();
    return static_cast<int>(std::sqrt(dx * dx + dz * dz));
}

// A decided mission's end: over with its outcome, the helicopter on a base, and the end screen
// with its words on `adapter`.
void expect_mission_over(const test_support::RunResult& f, const json& end, int success,
                         char adapter, const std::string& words) {
    EXPECT_EQ(end["mission_over"], 1);
    EXPECT_EQ(end["mission_success"], success);
    EXPECT_EQ(end["at_base"], 1);
    test_support::expect_words(f.picture("end.png"), adapter, 80, 56, words);
}

}  // namespace

// Each loss: the state at the last frame the game reached, the state that the crash's noise
// finds (what brought the crash, before the reset), then the "MISSION FAILED" screen with the
// mission reset behind it.
TEST(LostFlights, EveryWayAMissionIsLost) {
    const struct {
        const char* name;
        int mission;
        std::function<void(const json& last, const json& crash)> cause;
    } losses[] = {
        {"lost_collision", 1,
         [](const json& last, const json& crash) {
             EXPECT_EQ(last["heli_destroyed"], 0);
             EXPECT_EQ(crash["heli_destroyed"], 1) << "flown into the hangar";
             EXPECT_EQ(crash["hull_points"], 255);
             EXPECT_GT(crash["altitude"].get<int>(), 0);
             EXPECT_LE(distance(crash, 0x4000, 0x40D8), 2500 >> 6);
         }},
        {"lost_hard_landing", 6,
         [](const json& last, const json& crash) {
             EXPECT_GT(last["altitude"].get<int>(), 0);
             EXPECT_EQ(crash["climb_rate"], -6) << "one a frame more than a landing takes";
             EXPECT_LE(crash["altitude"].get<int>(), 0);
             EXPECT_LT(crash["airspeed"].get<int>(), 50);
             EXPECT_EQ(crash["heli_destroyed"], 0);
             EXPECT_EQ(crash["hull_points"], 255);
         }},
        {"lost_shot_down", 2,
         [](const json& last, const json& crash) {
             EXPECT_GT(last["hull_points"].get<int>(), 0);
             EXPECT_LE(crash["hull_points"].get<int>(), 0) << "the tank's tracers took the hull";
             EXPECT_EQ(crash["heli_destroyed"], 1);
             EXPECT_GT(crash["altitude"].get<int>(), 0);
             EXPECT_LT(distance(crash, 0x4000, 0x4A00), 300);
         }},
        {"lost_fuel_out", 5,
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
        SCOPED_TRACE(loss.name);
        const test_support::RunResult f = replay(loss.name);
        const std::vector<json> dumps = f.dumps();
        ASSERT_EQ(f.status, 0) << f.err;
        ASSERT_EQ(dumps.size(), 3u);
        const json& last = dumps[0];
        const json& crash = dumps[1];
        const json& reset = dumps[2];
        EXPECT_EQ(last["video_mode"], 4) << "on the CGA";
        EXPECT_EQ(last["mission_number"], loss.mission);
        EXPECT_EQ(last["mission_finished"], 0);
        EXPECT_EQ(crash["frame_count"], last["frame_count"].get<int>() + 1);
        loss.cause(last, crash);

        EXPECT_EQ(reset["heli_destroyed"], 0);
        EXPECT_EQ(reset["at_base"], 1);
        EXPECT_EQ(reset["hull_points"], 255);
        EXPECT_EQ(reset["mission_over"], 0);
        test_support::expect_words(f.picture("failed.png"), '1', 96, 56, "MISSION FAILED");
    }
}

// Mission 4 won: the four guards destroyed from beyond their reach, the derrick whole, the fire
// sprayed out before the well's deadline, without a hit; landing on the home pad ends it a
// success.
TEST(WonFlights, OilBlazePutOutWithItsGuardsDestroyed) {
    const test_support::RunResult f = replay("mission4_won");
    const std::vector<json> dumps = f.dumps();
    ASSERT_EQ(f.status, 0) << f.err;
    ASSERT_EQ(dumps.size(), 2u);
    const json& decided = dumps[0];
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

    expect_mission_over(f, dumps[1], 1, '1', "MISSION SUCCESSFUL!");
    EXPECT_LT(distance(dumps[1], 0x4000, 0x4000), 256) << "on the home pad";
}

// Mission 2 won under fire, with the camp's defenders firing as the game has them: the tank and
// the south-east tower destroyed on the way, the helicopter comes down where the north-west
// tower's tracers are not while the tower and the guard hut still fire (sixteen shots at least
// have brought the reinforcements forward to their earliest frame), the prisoners board just
// before the reinforcements come, and landing on the north-east base ends the mission a
// success.
TEST(WonFlights, PowRescueUnderTheCampsFire) {
    const test_support::RunResult f = replay("mission2_under_fire");
    const std::vector<json> dumps = f.dumps();
    ASSERT_EQ(f.status, 0) << f.err;
    ASSERT_EQ(dumps.size(), 2u);
    const json& decided = dumps[0];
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

    expect_mission_over(f, dumps[1], 1, '2', "MISSION SUCCESSFUL!");
    EXPECT_LT(distance(dumps[1], 0x5400, 0x5400), 256) << "on the north-east base";
}

// The flights of the other missions, played back to their end screens. Mission 5 cannot be won:
// no rule of it sets the success, so destroying the probe, its one decision, ends it "MISSION
// OVER".
TEST(ReplayedFlights, EveryOtherMissionToItsEndScreen) {
    const struct {
        const char* name;
        int mission;
        int success;
        const char* words;
    } flights[] = {
        {"mission1_renegade", 1, 1, "MISSION SUCCESSFUL!"},
        {"mission3_ships", 3, 1, "MISSION SUCCESSFUL!"},
        {"mission5_probe", 5, 0, "   MISSION OVER"},
        {"mission6_rescue", 6, 1, "MISSION SUCCESSFUL!"},
    };
    for (const auto& flight : flights) {
        SCOPED_TRACE(flight.name);
        const test_support::RunResult f = replay(flight.name);
        const std::vector<json> dumps = f.dumps();
        ASSERT_EQ(f.status, 0) << f.err;
        const auto end = std::find_if(dumps.begin(), dumps.end(),
                                      [](const json& d) { return d["mission_over"] == 1; });
        ASSERT_NE(end, dumps.end());
        EXPECT_EQ((*end)["mission_number"], flight.mission);
        EXPECT_EQ((*end)["mission_finished"], 1);
        expect_mission_over(f, *end, flight.success, '2', flight.words);
    }
}
