// A mission played from the pad to its end by the scripts in tests/scripts: weapons loaded and
// fired at a locked target, the landing at a base with the end screen, the crash, and the menu
// with the world restored afterwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "cockpit/failure_state.hpp"
#include "data/world_layout.hpp"
#include "frontends/headless/headless_host.hpp"
#include "frontends/headless/script.hpp"
#include "missions/display_pages.hpp"
#include "shell/game.hpp"
#include "shell/program.hpp"
#include "test_support.hpp"
#include "video/adapter.hpp"
#include "video/lines.hpp"
#include "video/spans.hpp"
#include "video/text.hpp"

namespace {

using json = nlohmann::json;
using test_support::Png;

// Mission 1's renegade, flag and hangar, records 0, 1 and 2 of its object list.
constexpr uint16_t renegade = mission1_lists.object_record(0);
constexpr uint16_t flag = mission1_lists.object_record(1);
constexpr uint16_t hangar = mission1_lists.object_record(2);
// Offsets inside an object record, counted in words from its start: hangar + range_word is the
// index in world_data of the hangar's word 2. The tests take an object as destroyed when both
// words read 0.
constexpr uint16_t strength_word = 1;
constexpr uint16_t range_word = 2;

// The index is a word index into the dump's world_data array, not a byte offset. Indexing a const
// json array is unchecked, so the index must lie inside the dump.
uint16_t word(const json& dump, uint16_t at) {
    return dump["world_data"][at].get<uint16_t>();
}

// A scratch game on the EGA, its screen black, for drawing what a picture should show.
std::unique_ptr<Game> scratch() {
    auto g = std::make_unique<Game>();
    video::select_adapter(*g, '2');
    video::fill_rect(*g, 0, 0, 319, 199, 0);
    return g;
}

// The picture's pixels in (x1, y1)..(x2, y2) are the scratch game's.
void expect_region(const Png& png, Game& want, const std::string& what, uint16_t x1, uint16_t y1,
                   uint16_t x2, uint16_t y2) {
    // The pixel index below is y * 320 + x, so another width would compare the wrong pixels. A
    // failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_EQ(png.width, 320) << what;
    int differing = 0;
    for (uint16_t y = y1; y <= y2; ++y) {
        for (uint16_t x = x1; x <= x2; ++x) {
            const int got = png.indices[static_cast<size_t>(y) * 320 + x];
            const int expected = video::read_pixel(want, x, y);
            // The order of the two conditions matters: each mismatch is counted, but only the
            // first three are printed. The total then shows in the check after the loops, so a
            // wholly wrong picture does not flood the log.
            if (got != expected && ++differing <= 3) {
                ADD_FAILURE() << what << ": (" << x << "," << y << ") is " << got << ", expected "
                              << expected;
            }
        }
    }
    EXPECT_EQ(differing, 0) << what;
}

// A line of text in the panel colour, its cells opaque.
void expect_text(const Png& png, uint16_t x, uint16_t y, const std::string& text) {
    auto g = scratch();
    video::draw_string(*g, x, y, g->roles.panel, text);
    // Both corners are inclusive and a character cell is 8 by 8. The 14 characters of "MISSION
    // FAILED" at x 96, y 56 cover 96 to 207 and 56 to 63. The text must not be empty: at x 0 the
    // right edge would wrap to 65535.
    expect_region(png, *g, text, x, y, static_cast<uint16_t>(x + 8 * text.size() - 1), y + 7);
}

// The inside of the display window as a page leaves it.
void expect_page(const Png& png, const std::string& what, void (*page)(Game&), uint8_t mission = 1,
                 const std::function<void(Game&)>& as_played = {}) {
    auto g = scratch();
    g->state.mission_number = mission;
    // An empty std::function tests false, and calling one would throw. The hook runs after the
    // mission number is set and before the page is drawn, so the page sees both.
    if (as_played) {
        as_played(*g);  // the counters the page shows, as the mission left them
    }
    page(*g);
    // Only these 51 by 25 pixels are compared, so whatever the page or the cockpit draws outside
    // them has no effect on the result.
    expect_region(png, *g, what, 135, 166, 185, 190);
}

void expect_menu(const Png& png) {
    Png golden;
    ASSERT_TRUE(
        test_support::read_png(std::string(HOVERLANCE_TEST_DIR) + "/golden/menu_ega.png", golden));
    // The whole picture is compared, pixel index by pixel index, so any change to the menu's look
    // needs a new golden picture.
    EXPECT_EQ(png.indices, golden.indices) << "the mission menu";
}

TEST(MissionEnd, AHardLandingCrashesAndTheMenuComesBackWithTheWorld) {
    const test_support::RunResult r = test_support::run_recorded("hard_landing_crash.txt");
    const std::vector<json> dumps = r.dumps();
    ASSERT_EQ(r.status, 0);
    // The count is asserted before the references below are bound, since indexing past the end of
    // a vector is undefined. The references point into dumps, which must therefore outlive them.
    ASSERT_EQ(dumps.size(), 5u);
    const json& menu = dumps[0];
    const json& fired = dumps[1];
    const json& falling = dumps[2];
    const json& failed = dumps[3];
    const json& menu_again = dumps[4];

    EXPECT_EQ(word(fired, hangar + range_word), 0) << "the TOW destroyed the hangar";
    EXPECT_EQ(word(fired, hangar + strength_word), 0);
    EXPECT_EQ(fired["stores"][1]["count"], 0);

    // One unit above the ground and sinking by one: the descent rate is as gentle as a nonzero one
    // can be, which leaves the airspeed as the cause of the crash.
    EXPECT_EQ(falling["altitude"], 1);
    EXPECT_EQ(falling["climb_rate"], -1) << "a gentle descent";
    EXPECT_GE(falling["airspeed"].get<int>(), 50) << "but too fast a touch-down";

    EXPECT_EQ(failed["heli_destroyed"], 0) << "the reset ran before the key";
    EXPECT_EQ(failed["altitude"], 0);
    EXPECT_EQ(failed["at_base"], 1);
    EXPECT_EQ(failed["mission_over"], 0);
    EXPECT_EQ(failed["hit_kind"], 0);

    const Png flash = r.picture("flash.png");
    const uint16_t panel = menu["panel"];
    // The panel colour comes from the menu's dump instead of a fixed number, and the count must
    // equal the number of pixels, so a single pixel of another colour fails.
    EXPECT_EQ(std::count(flash.indices.begin(), flash.indices.end(), panel),
              static_cast<long>(flash.indices.size()))
        << "the crash's bright flash fills the screen during the noise";

    const Png screen = r.picture("failed.png");
    expect_text(screen, 96, 56, "MISSION FAILED");
    expect_text(screen, 56, 72, "Press any key to continue.");

    expect_menu(r.picture("menu.png"));
    EXPECT_EQ(menu_again["world_data"], menu["world_data"]) << "the hangar is back";
    EXPECT_EQ(menu_again["mission_number"], 1);
}

TEST(MissionEnd, WeaponsLoadedLockedAndFiredFromThePadThenBackOnTheBase) {
    const test_support::RunResult r = test_support::run_recorded("combat_land_at_base.txt");
    const std::vector<json> dumps = r.dumps();
    ASSERT_EQ(r.status, 0);
    ASSERT_EQ(dumps.size(), 3u);
    const json& locked = dumps[0];
    const json& hit = dumps[1];
    const json& landed = dumps[2];

    EXPECT_EQ(locked["stores"][1]["count"], 2) << "two TOWs loaded on the pad";
    EXPECT_EQ(locked["lamp_flags"][lamp_target_lock], 1);
    EXPECT_EQ(locked["lamp_flags"][lamp_target_marked], 1) << "the marker stands on the flag";
    ASSERT_EQ(locked["target_count"], 2);
    // A target table entry is the index of word 3 of an object's record, not of its start, hence
    // flag + 3. The count is asserted first because target_index means something only when there
    // are targets.
    EXPECT_EQ(locked["target_table"][locked["target_index"].get<int>()], flag + 3);
    EXPECT_GT(locked["altitude"].get<int>(), 0);

    EXPECT_EQ(word(hit, flag + range_word), 0) << "the locked flag is destroyed";
    EXPECT_EQ(word(hit, flag + strength_word), 0);
    EXPECT_EQ(word(hit, hangar + range_word), 0) << "and the hangar that stood in the way";
    EXPECT_EQ(hit["stores"][1]["count"], 0);

    EXPECT_EQ(landed["altitude"], 0);
    EXPECT_EQ(landed["at_base"], 1) << "down within 256 of the home base";
    // Nothing has decided the mission in this run, so landing at the base leaves it open.
    // ADecidedMissionEndsOnTheBaseWithItsStatusPage flies the same script with the mission decided
    // and expects 1 here.
    EXPECT_EQ(landed["mission_over"], 0) << "an open mission flies on";
    expect_page(r.picture("landed.png"), "the at-base page", missions::show_at_base_page);
}

TEST(MissionEnd, TheRenegadeHuntedDownAndShotWinsMissionOne) {
    const test_support::RunResult r = test_support::run_recorded("mission1_renegade.txt");
    const std::vector<json> dumps = r.dumps();
    ASSERT_EQ(r.status, 0);
    ASSERT_EQ(dumps.size(), 4u);
    const json& locked = dumps[0];
    const json& destroyed = dumps[1];
    const json& landed = dumps[2];
    const json& menu = dumps[3];

    EXPECT_EQ(locked["stores"][0]["count"], 4) << "four ATAs loaded on the home pad";
    EXPECT_EQ(locked["stores"][1]["count"], 8) << "and eight TOWs";
    EXPECT_GT(locked["altitude"].get<int>(), 0);
    EXPECT_EQ(locked["lamp_flags"][lamp_target_lock], 1);
    ASSERT_GT(locked["target_count"].get<int>(), 0);
    EXPECT_EQ(locked["target_table"][locked["target_index"].get<int>()], renegade + 3)
        << "the renegade designated";
    // Only the low byte is compared for the renegade; the high byte of this word is left out of
    // the check. For the flag and the hangar the whole word is compared.
    EXPECT_EQ(word(locked, renegade + strength_word) & 0xFF, 210) << "untouched so far";
    EXPECT_EQ(locked["mission_finished"], 0);

    EXPECT_EQ(word(destroyed, renegade + strength_word) & 0xFF, 0) << "the renegade destroyed";
    EXPECT_EQ(word(destroyed, renegade + range_word), 0);
    // mission_finished and mission_over are separate states: the kill sets the first while the
    // helicopter is still flying, and the second stays 0 until the landing. Merging them would end
    // the mission in the air.
    EXPECT_EQ(destroyed["mission_finished"], 1);
    EXPECT_EQ(destroyed["mission_success"], 1);
    EXPECT_GE(destroyed["bases_left"].get<int>(), 3) << "it fell before its third base";
    EXPECT_EQ(destroyed["heli_destroyed"], 0);
    EXPECT_GT(destroyed["altitude"].get<int>(), 0) << "decided in the air, before the landing";
    EXPECT_EQ(destroyed["mission_over"], 0);

    EXPECT_EQ(landed["altitude"], 0);
    EXPECT_EQ(landed["at_base"], 1);
    EXPECT_EQ(landed["mission_over"], 1) << "ended by the landing";
    EXPECT_EQ(landed["mission_success"], 1);
    const Png end = r.picture("end.png");
    expect_text(end, 80, 56, "MISSION SUCCESSFUL!");
    expect_text(end, 56, 72, "Press any key to continue.");
    // The scratch game has not played the mission, so the values the page depends on are copied
    // from the landing's dump. Reading base_destroyed as an array of five throws if the dump holds
    // fewer entries.
    expect_page(end, "mission 1's status page", missions::status_screen, 1, [&](Game& s) {
        s.mission.bases_left = landed["bases_left"].get<uint8_t>();
        s.mission.base_destroyed = landed["base_destroyed"].get<std::array<uint8_t, 5>>();
    });

    expect_menu(r.picture("menu.png"));
    EXPECT_EQ(menu["mission_over"], 0);
    EXPECT_EQ(menu["mission_finished"], 0);
    // Compared with the data as loaded, not with an earlier dump, so damage already present at the
    // start would show too. The json wrapper gives both sides the same type.
    EXPECT_EQ(menu["world_data"], json(world_data_at_load)) << "the renegade stands again";
}

TEST(MissionEnd, ADecidedMissionEndsOnTheBaseWithItsStatusPage) {
    // Both outcomes fly the same script; success changes only the flag that decide sets, and with
    // it the title expected on the end screen.
    for (const uint8_t success : {1, 0}) {
        SCOPED_TRACE(success != 0 ? "a success" : "no success");
        // The mission decided as soon as the flag falls: a stand-in for a mission rule that
        // counts that destruction.
        const auto decide = [success](Game& g) {
            // The test on mission_finished makes the decision happen once, however often this is
            // called. The flag's strength word reaches 0 only when it is destroyed, so until then
            // the call changes nothing.
            GameState& s = g.state;
            if (s.mission_number == 1 && s.mission_finished == 0 &&
                g.world_data[flag + strength_word] == 0) {
                s.mission_finished = 1;
                s.mission_success = success;
            }
        };
        // The lines added to the script leave the end screen with a key, give the menu time to
        // appear and take its picture. They add no dump, so the count stays at three as in the
        // undecided run.
        const test_support::InProcessRun r = test_support::run_in_process(
            test_support::file_text(test_support::recorded_script("combat_land_at_base.txt")) +
                "key space\nwait 1000\nscreenshot menu.png\nend\n",
            decide);
        ASSERT_EQ(r.status, 0) << r.err;
        const std::vector<json> dumps = r.dumps();
        ASSERT_EQ(dumps.size(), 3u);
        const json& landed = dumps[2];
        EXPECT_EQ(landed["mission_over"], 1) << "ended by the landing";
        EXPECT_EQ(landed["rotor_sound_active"], 0);
        const Png end = r.picture("landed.png");
        // The three leading spaces are part of the comparison: they shift the M from x 80 to x
        // 104, and their opaque cells must match the picture as well.
        expect_text(end, 80, 56, success != 0 ? "MISSION SUCCESSFUL!" : "   MISSION OVER");
        expect_text(end, 56, 72, "Press any key to continue.");
        // The renegade flies its circuit meanwhile: the page shows the bases it left standing.
        expect_page(end, "mission 1's status page", missions::status_screen, 1, [&](Game& s) {
            s.mission.bases_left = landed["bases_left"].get<uint8_t>();
            s.mission.base_destroyed = landed["base_destroyed"].get<std::array<uint8_t, 5>>();
        });

        expect_menu(r.picture("menu.png"));
        // The run happens inside the test's own process, so the game object can be read directly
        // after the script ends, without another dump.
        EXPECT_EQ(r.game->world_data, world_data_at_load) << "flag and hangar stand again";
        EXPECT_EQ(r.game->state.mission_finished, 0);
    }
}

}  // namespace
