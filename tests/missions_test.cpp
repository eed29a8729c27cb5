// The missions' set-up: each mission's catalogue row on both adapters, its random placements in
// the order they are drawn, the clock readings, and what carries over from one mission to the
// next.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "data/world_layout.hpp"
#include "frontends/headless/headless_host.hpp"
#include "missions/mission_setup.hpp"
#include "pc/virtual_host.hpp"
#include "shell/game.hpp"
#include "shell/program.hpp"
#include "shell/reset.hpp"
#include "test_support.hpp"
#include "video/adapter.hpp"
#include "video/lines.hpp"
#include "video/screen_memory.hpp"
#include "video/spans.hpp"
#include "video/text.hpp"
#include "world/object_drawing.hpp"
#include "world/object_list.hpp"
#include "world/shooter_list.hpp"
#include "world/world_block.hpp"

namespace {

// A moment of the day whose clock reads `hundredths`; the virtual clock stands still there.
uint64_t clocks_reading(uint8_t hundredths, uint32_t from_tick = 786521) {
    for (uint32_t tick = from_tick; tick < from_tick + 100000; ++tick) {
        if (pc::time_of_day_from_ticks(tick).hundredths == hundredths) {
            return uint64_t{tick} * pc::clocks_per_tick;
        }
    }
    ADD_FAILURE() << "no tick reads " << int{hundredths};
    return 0;
}

// A game at the menu with a clock that stands at `clocks` until the program waits.
struct AtMenu {
    explicit AtMenu(uint64_t clocks = pc::VirtualHost::noon_clocks) : host(clocks) {
        g->pc.attach(&host);
        shell::save_world_data(*g);
    }
    ~AtMenu() { g->pc.attach(nullptr); }

    void choose(uint8_t mission) {
        shell::restore_world_data(*g);
        g->state.mission_number = mission;
        missions::mission_setup(*g);
    }
    uint8_t hundredths() { return g->pc.dos_time().hundredths; }

    std::unique_ptr<Game> g = std::make_unique<Game>();
    pc::VirtualHost host;
};

world::WorldObject<uint16_t> record_of(Game& g, const MissionLists& m, uint16_t stored) {
    const world::ObjectList<uint16_t> list(world::world_block(g), m.object_list);
    return list.record(m.object_record(stored));
}

world::WorldObject<const uint16_t> loaded_record(const MissionLists& m, uint16_t stored) {
    const world::ObjectList<const uint16_t> list(world::ConstWords(world_data_at_load),
                                                 m.object_list);
    return list.record(m.object_record(stored));
}

uint16_t whole(uint32_t fixed) {
    return static_cast<uint16_t>(fixed >> 16);
}

}  // namespace

// The fire lies 64 × (2h or h) from the centre line, east or north for an odd number of 1 bits:
// 0 on the line, 40 the farthest of the lower band, 41 (three bits) added, 99 (four) taken off,
// 20 (two) the 2560 west of the fire report's "10W".
TEST(MissionSetup, FireCoordinateFromAClockReading) {
    const struct {
        uint16_t hundredths;
        uint16_t coordinate;
    } cases[] = {
        {0, 0x4000},         {40, 0x4000 - 5120}, {41, 0x4000 + 2624}, {99, 0x4000 - 6336},
        {20, 0x4000 - 2560}, {1, 0x4000 + 128},   {3, 0x4000 - 384},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(missions::fire_coordinate(c.hundredths), c.coordinate) << c.hundredths;
    }
}

// Both readings come back to back from a clock standing still: the fire on the diagonal, the
// guards, the derrick and the fire moved by it, the fire at full strength.
TEST(MissionSetup, OilBlazePlacesTheFireFromTwoReadings) {
    const struct {
        uint8_t h;
        uint16_t at;
    } cases[] = {
        {1, 0x4000 + 64 * 2},    // one 1 bit: east/north
        {40, 0x4000 - 64 * 80},  // 101000b, two
        {41, 0x4000 + 64 * 41},  // 101001b, three
        {99, 0x4000 - 64 * 99},  // 1100011b, four
    };
    for (const auto& [h, at] : cases) {
        AtMenu menu(clocks_reading(h));
        Game& g = *menu.g;
        menu.choose(4);
        EXPECT_EQ(g.mission.fire_x, at);
        EXPECT_EQ(g.mission.fire_z, at);
        for (uint16_t k = 0; k < 6; ++k) {
            const auto stored = loaded_record(mission4_lists, k);
            const auto r = record_of(g, mission4_lists, k);
            EXPECT_EQ(static_cast<uint16_t>(r.x()), static_cast<uint16_t>(stored.x() + at)) << k;
            EXPECT_EQ(static_cast<uint16_t>(r.z()), static_cast<uint16_t>(stored.z() + at)) << k;
        }
        EXPECT_EQ(record_of(g, mission4_lists, 6).x(), loaded_record(mission4_lists, 6).x());
        EXPECT_EQ(g.mission.fire_intensity, 255);
        EXPECT_EQ(g.mission.enemy_units_left, 4);
        EXPECT_EQ(g.navigation.base_beacon_frequency, h);
    }
}

// Equal readings of 0 would put the derrick on the home pad, of 3 (two 1 bits: 4000h − 64 × 6)
// a guard tank: the helicopter would crash there in its first frame. The set-up reads the clock
// again at its next step: 6 after this 0 (two bits, 4000h − 64 × 12), 8 after this 3 (one bit,
// 4000h + 64 × 16).
TEST(MissionSetup, OilBlazeKeepsTheHomePadClear) {
    const struct {
        uint8_t h;
        uint16_t blocked;
        uint8_t next;
        uint16_t at;
    } cases[] = {{0, 0x4000, 6, 0x4000 - 64 * 12}, {3, 0x4000 - 64 * 6, 8, 0x4000 + 64 * 16}};
    for (const auto& [h, blocked, next, at] : cases) {
        AtMenu menu(clocks_reading(h));
        Game& g = *menu.g;
        menu.choose(4);
        ASSERT_EQ(menu.hundredths(), next);
        EXPECT_NE(g.mission.fire_x, blocked) << int{h};
        EXPECT_EQ(g.mission.fire_x, at) << int{h};
        EXPECT_EQ(g.mission.fire_z, g.mission.fire_x);
        EXPECT_EQ(static_cast<uint16_t>(record_of(g, mission4_lists, 4).x()), g.mission.fire_x);
        world::draw_object_list(g);
        EXPECT_EQ(g.state.heli_destroyed, 0) << int{h};
    }
}

TEST(MissionSetup, RenegadeSpeedFromAClockReading) {
    const struct {
        uint16_t hundredths;
        uint16_t speed;
    } cases[] = {{0, 80}, {39, 119}, {40, 80}, {41, 81}, {99, 139}};
    for (const auto& c : cases) {
        EXPECT_EQ(missions::renegade_speed(c.hundredths), c.speed) << c.hundredths;
    }
}

// Each coordinate takes one draw r: 4096 + (r & 3FFh) out from the centre (4000h), on the side
// the draw's parity names. The draws worked by hand from the generator's state.
TEST(MissionSetup, RingPositionSidesAndDistances) {
    using missions::RingSide;
    const struct {
        std::array<uint8_t, 5> state;
        RingSide side;
        uint16_t position;
    } cases[] = {
        // r = 0001h: 4097 out, odd
        {{0, 0, 0, 0, 0}, RingSide::plus_when_odd, 20481},
        {{0, 0, 0, 0, 0}, RingSide::plus_when_even, 12287},
        // t = 12h + 34h + 1 = 47h, n = 47h + 56h = 9Dh: r = 129Dh, 4096 + 29Dh = 4765 out, odd
        {{0x12, 0, 0, 0x34, 0x56}, RingSide::plus_when_odd, 21149},
        {{0x12, 0, 0, 0x34, 0x56}, RingSide::plus_when_even, 11619},
        // t = F0h + 20h + 1 = 111h carries: n = 11h + 07h + 1 = 19h, r = F019h: 4121 out, odd
        {{0xF0, 0, 0, 0x20, 0x07}, RingSide::plus_when_odd, 20505},
        // t = 4, n = 4 + FCh = 100h, its carry dropped: r = 0300h, 4864 out, even
        {{0x03, 0, 0, 0, 0xFC}, RingSide::plus_when_odd, 11520},
        {{0x03, 0, 0, 0, 0xFC}, RingSide::plus_when_even, 21248},
        // r = FFFFh: the farthest, 5119 out, odd
        {{0xFF, 0, 0, 0xFF, 0xFF}, RingSide::plus_when_even, 11265},
    };
    for (const auto& c : cases) {
        auto g = std::make_unique<Game>();
        g->random.rng_state = c.state;
        EXPECT_EQ(missions::ring_position(*g, c.side), c.position)
            << int{c.state[0]} << " " << int{c.state[3]} << " " << int{c.state[4]};
    }
}

// Mission 1 draws x, z and the route in that order, then reads the clock for the speed and for
// the base beacon; its first target is the route's base on the ground, the home base on route 0.
TEST(MissionSetup, RenegadeRingRouteAndSpeed) {
    const struct {
        std::array<uint8_t, 5> state;
        uint16_t x, z;
        uint8_t route;
        uint16_t target_x, target_z;
        std::array<uint8_t, 5> after;
    } cases[] = {
        // From the load state: r = 0001h odd, x 4000h + 1001h; r = 0102h even, z 4000h + 1102h;
        // r = 0203h, route 3.
        {{0, 0, 0, 0, 0}, 0x5001, 0x5102, 3, 11264, 11264, {3, 2, 1, 0, 0}},
        // t = 80h + F0h + 1 = 171h carries: n = 71h + 0 + 1 = 72h, r = 8072h even, x 4000h −
        // 1072h; t = 72h + 0 + 1 = 73h, n = 73h + F0h = 163h, its carry dropped: r = 7263h odd,
        // z 4000h − 1263h; t = 63h + 0 + 1 = 64h, r = 6364h, route 0, the home base.
        {{0x80, 0, 0, 0xF0, 0}, 0x2F8E, 0x2D9D, 0, 16384, 16384, {0x64, 0x63, 0x72, 0x80, 0}},
    };
    for (const auto& c : cases) {
        // The clock reads 27: speed 27 + 40 + 40.
        AtMenu menu(clocks_reading(27));
        Game& g = *menu.g;
        g.random.rng_state = c.state;
        g.craft.lead_craft.altitude = 1234;  // left by an earlier mission
        g.mission.bases_left = 1;
        menu.choose(1);

        const LeadCraft& lead = g.craft.lead_craft;
        EXPECT_EQ(whole(lead.x_fixed), c.x) << int{c.state[0]};
        EXPECT_EQ(whole(lead.z_fixed), c.z) << int{c.state[0]};
        EXPECT_EQ(g.mission.renegade_route, c.route);
        EXPECT_EQ(lead.target_x, c.target_x);
        EXPECT_EQ(lead.target_altitude, 0);
        EXPECT_EQ(lead.target_z, c.target_z);
        EXPECT_EQ(g.random.rng_state, c.after);  // three draws, no more
        EXPECT_EQ(lead.speed, 107);
        EXPECT_EQ(lead.altitude, 1234);
        EXPECT_EQ(g.mission.bases_left, 5);
        EXPECT_EQ(g.navigation.base_beacon_frequency, 27);
    }
}

// Every set-up writes its row: temperature, wind bound, threat range, and the sky and ground of
// the adapter in use.
TEST(MissionSetup, CatalogueRowOnBothAdapters) {
    const struct {
        uint8_t mission;
        uint16_t temperature;
        int16_t wind_speed_max;
        uint16_t threat_range_base;
        uint16_t sky_cga, sky_ega, ground_cga, ground_ega;
    } rows[] = {
        {1, 71, 8, 1400, 1, 11, 2, 2}, {2, 86, 6, 1000, 1, 11, 2, 2}, {3, 86, 12, 1400, 1, 7, 0, 8},
        {4, 80, 8, 800, 1, 11, 2, 6},  {5, 79, 24, 1200, 1, 7, 2, 6}, {6, 7, 55, 0, 5, 7, 3, 15},
    };
    for (const auto& row : rows) {
        for (const uint16_t mode : {0x04, 0x0D}) {
            AtMenu menu;
            Game& g = *menu.g;
            g.state.video_mode = mode;
            menu.choose(row.mission);
            EXPECT_EQ(g.mission.temperature, row.temperature) << int{row.mission};
            EXPECT_EQ(g.state.wind_speed_max, row.wind_speed_max) << int{row.mission};
            EXPECT_EQ(g.state.threat_range_base, row.threat_range_base) << int{row.mission};
            EXPECT_EQ(g.roles.sky, mode == 4 ? row.sky_cga : row.sky_ega) << int{row.mission};
            EXPECT_EQ(g.roles.ground, mode == 4 ? row.ground_cga : row.ground_ega)
                << int{row.mission};
            EXPECT_EQ(g.mission.object_list, mission_lists[row.mission - 1u].object_list);
        }
    }
}

TEST(MissionSetup, PowRescueCountersAndTheParkedJet) {
    AtMenu menu;
    Game& g = *menu.g;
    g.mission.pows_loaded = 9;
    g.mission.pows_killed = 3;
    g.mission.camp_breached = 1;
    g.mission.reinforcement_frame = 1180;
    menu.choose(2);
    EXPECT_EQ(g.mission.pow_total, 24);
    EXPECT_EQ(g.mission.pows_loaded, 0);
    EXPECT_EQ(g.mission.pows_killed, 0);
    EXPECT_EQ(g.mission.camp_breached, 0);
    EXPECT_EQ(g.mission.reinforcement_frame, 1500);
    const LeadCraft& c = g.craft.lead_craft;
    EXPECT_EQ(whole(c.x_fixed), 0x2C00);
    EXPECT_EQ(c.altitude, 1500);
    EXPECT_EQ(whole(c.z_fixed), 0x4000);
    EXPECT_EQ(c.speed, 180);
    EXPECT_EQ(c.target_x, 0x4000);
    EXPECT_EQ(c.target_altitude, 350);
    EXPECT_EQ(c.target_z, 0x5100);
    const auto jet = record_of(g, mission2_lists, 0);
    EXPECT_EQ(jet.x(), 0);  // parked at the origin until the reinforcements come
    EXPECT_EQ(jet.z(), 0);
}

TEST(MissionSetup, GulfCountersAndTwelveHostileShips) {
    AtMenu menu;
    Game& g = *menu.g;
    menu.choose(3);
    EXPECT_EQ(g.mission.ships_left, 16);
    EXPECT_EQ(g.mission.hostile_ships_left, 12);
    EXPECT_EQ(g.mission.allied_ships_left, 4);
    const world::ShooterList<uint16_t> hostile(world::world_block(g), g.mission.shooter_list);
    EXPECT_EQ(hostile.count(), 12u);
}

// The saucer comes from the ring at 200; the colours of the row are kept for the flashes to come
// back to. The hunter is neither placed nor aimed: the first mission 5 of a run finds it at its
// load position, a later one where the last one left it.
TEST(MissionSetup, TriangleSaucerColoursAndTheHunterLeftAlone) {
    AtMenu menu;
    Game& g = *menu.g;
    g.state.video_mode = 0x0D;
    menu.choose(5);
    EXPECT_EQ(g.craft.lead_craft.speed, 200);
    // From the load state: r = 0001h odd, x 4000h + 1001h; r = 0102h even, z 4000h + 1102h.
    EXPECT_EQ(whole(g.craft.lead_craft.x_fixed), 0x5001);
    EXPECT_EQ(whole(g.craft.lead_craft.z_fixed), 0x5102);
    EXPECT_EQ(g.mission.saved_sky_colour, 7);
    EXPECT_EQ(g.mission.saved_ground_colour, 6);
    EXPECT_EQ(g.craft.hunter_craft.x_fixed, uint32_t{21504} << 16);
    EXPECT_EQ(g.craft.hunter_craft.z_fixed, uint32_t{16384} << 16);
    EXPECT_EQ(g.craft.hunter_craft.altitude, 600);

    g.craft.hunter_craft = {
        .heading = 99, .turn_step = 2, .x_fixed = 5, .altitude = 7, .z_fixed = 9};
    menu.choose(5);
    EXPECT_EQ(g.craft.hunter_craft.heading, 99);
    EXPECT_EQ(g.craft.hunter_craft.x_fixed, 5u);
    EXPECT_EQ(g.craft.hunter_craft.altitude, 7);
}

// The rescue site comes from the ring (plus on odd draws for both coordinates), x drawn before z,
// and carries the flare and the tent; the rescue beacon's frequency is read until it differs from
// the base's, on every clock reading.
TEST(MissionSetup, AntarcticRescueSiteAndItsOwnFrequency) {
    const struct {
        std::array<uint8_t, 5> state;
        uint16_t x, z;
        std::array<uint8_t, 5> after;
    } cases[] = {
        // From the load state: r = 0001h odd, x 4000h + 1001h; r = 0102h even, z 4000h − 1102h.
        {{0, 0, 0, 0, 0}, 0x5001, 0x2EFE, {2, 1, 0, 0, 0}},
        // t = 80h + F0h + 1 = 171h carries: n = 71h + 0 + 1 = 72h, r = 8072h even, x 4000h −
        // 1072h; t = 72h + 0 + 1 = 73h, n = 73h + F0h = 163h, its carry dropped: r = 7263h odd,
        // z 4000h + 1263h.
        {{0x80, 0, 0, 0xF0, 0}, 0x2F8E, 0x5263, {0x63, 0x72, 0x80, 0, 0}},
    };
    for (const auto& c : cases) {
        for (uint32_t tick = 786521; tick < 786521 + 40; ++tick) {
            AtMenu menu(uint64_t{tick} * pc::clocks_per_tick);
            Game& g = *menu.g;
            const uint8_t reading = menu.hundredths();
            g.random.rng_state = c.state;
            g.state.wind_speed = 40;
            menu.choose(6);

            const NavigationState& n = g.navigation;
            EXPECT_EQ(n.rescue_beacon_x, c.x) << int{c.state[0]};
            EXPECT_EQ(n.rescue_beacon_z, c.z) << int{c.state[0]};
            EXPECT_EQ(g.random.rng_state, c.after);  // two draws, no more
            for (uint16_t k = 1; k <= 2; ++k) {
                const auto r = record_of(g, mission6_lists, k);
                EXPECT_EQ(static_cast<uint16_t>(r.x()), c.x);
                EXPECT_EQ(static_cast<uint16_t>(r.z()), c.z);
            }
            EXPECT_EQ(g.state.wind_speed, 15);
            EXPECT_EQ(n.base_beacon_frequency, reading);
            EXPECT_NE(n.rescue_beacon_frequency, n.base_beacon_frequency) << tick;
            EXPECT_LT(n.rescue_beacon_frequency, 100);
        }
    }
}

// What a set-up does not write carries over: the fire, the rescue beacon, the wind, the
// reinforcement frame, the lead craft's height. The world data comes back whole before each
// menu, so a placement is applied to the stored positions once.
TEST(MissionSetup, WhatCarriesOverFromOneMissionToTheNext) {
    AtMenu menu(clocks_reading(41));
    Game& g = *menu.g;
    menu.choose(4);
    const uint16_t fire = g.mission.fire_x;
    g.mission.fire_intensity = 100;
    record_of(g, mission4_lists, 4).set_strength(0);
    menu.choose(6);
    const uint16_t site_x = g.navigation.rescue_beacon_x;
    const uint16_t rescue_frequency = g.navigation.rescue_beacon_frequency;
    g.state.wind_speed = 33;
    g.mission.reinforcement_frame = 1220;
    g.craft.lead_craft.altitude = 777;

    for (const uint8_t mission : {1, 3, 5, 2}) {
        menu.choose(mission);
        EXPECT_EQ(g.mission.fire_x, fire) << int{mission};
        EXPECT_EQ(g.mission.fire_intensity, 100) << int{mission};
        EXPECT_EQ(g.navigation.rescue_beacon_x, site_x) << int{mission};
        EXPECT_EQ(g.navigation.rescue_beacon_frequency, rescue_frequency) << int{mission};
        EXPECT_EQ(g.state.wind_speed, 33) << int{mission};
        if (mission != 2) {
            EXPECT_EQ(g.mission.reinforcement_frame, 1220) << int{mission};
            EXPECT_EQ(g.craft.lead_craft.altitude, 777) << int{mission};
        }
    }

    menu.choose(4);
    EXPECT_EQ(record_of(g, mission4_lists, 4).strength(), 160);
    EXPECT_EQ(static_cast<uint16_t>(record_of(g, mission4_lists, 0).x()),
              static_cast<uint16_t>(g.mission.fire_x + 400));
}

TEST(MissionSetup, NoMissionChosenChangesNothing) {
    for (const uint8_t n : {0, 7}) {
        AtMenu menu;
        Game& g = *menu.g;
        g.state.mission_number = n;
        const auto data = g.world_data;
        missions::mission_setup(g);
        EXPECT_EQ(g.world_data, data);
        EXPECT_EQ(g.mission.temperature, 72);
        EXPECT_EQ(g.random.rng_state, RandomState{}.rng_state);
    }
}

// --- Flown headless ---------------------------------------------------------------------------

namespace {

using nlohmann::json;

int ground_distance(const json& s, int x, int z) {
    const double dx = x - static_cast<int>(s["heli_x"]);
    const double dz = z - static_cast<int>(s["heli_z"]);
    return static_cast<int>(std::sqrt(dx * dx + dz * dz));
}

int ground_distance(const json& s, const char* x, const char* z) {
    return ground_distance(s, static_cast<int>(s[x]), static_cast<int>(s[z]));
}

// The end screen's box, black with its outline in the panel colour, over the picture.
void expect_end_screen(const std::string& path) {
    test_support::Png png;
    ASSERT_TRUE(test_support::read_png(path, png)) << path;
    const auto at = [&](int x, int y) { return png.indices[static_cast<size_t>(y) * 320 + x]; };
    EXPECT_EQ(at(52, 64), 7);  // the outline, EGA panel grey
    EXPECT_EQ(at(60, 48), 0);
    EXPECT_EQ(at(264, 84), 0);
}

}  // namespace

// The camp's defenders holding their fire: before each frame's enemy fire the shooter list is
// emptied again (the mission's own reinforcement step refills it). A helicopter flown straight
// in by the recorded autopilot does not survive the camp's fire, so this flight shows the
// boarding and the end of the mission alone; enemy fire has its own tests.
void hold_fire(Game& g) {
    if (g.state.mission_number == 2) {
        g.world_data[g.mission.shooter_list] = world::end_marker;
    }
}

// Mission 2 by the keys, the defenders silent: on the pick-up pad every prisoner boards, one a
// frame, before the reinforcements come; landing on a base afterwards ends the mission a success.
TEST(MissionFlights, PowRescueBoardsAllTwentyFour) {
    const test_support::InProcessRun f = test_support::run_in_process(
        test_support::file_text(test_support::recorded_script("mission2_rescue.txt")), hold_fire);
    const std::vector<json> dumps = f.dumps();
    ASSERT_EQ(f.status, 0) << f.err;
    ASSERT_EQ(dumps.size(), 2u);
    const json& decided = dumps[0];
    EXPECT_EQ(decided["altitude"], 0);
    EXPECT_LT(ground_distance(decided, "pickup_x", "pickup_z"), 512);
    EXPECT_EQ(decided["pows_loaded"], 24);
    EXPECT_EQ(decided["pows_killed"], 0);
    EXPECT_EQ(decided["mission_finished"], 1);
    EXPECT_EQ(decided["mission_success"], 1);
    EXPECT_EQ(decided["at_base"], 0);  // the camp is no base: the mission goes on
    EXPECT_LT(decided["frame_count"], 1500);

    const json& end = dumps[1];
    EXPECT_EQ(end["mission_over"], 1);
    EXPECT_EQ(end["mission_success"], 1);
    EXPECT_EQ(end["at_base"], 1);
    EXPECT_EQ(end["pows_loaded"], 24);
    expect_end_screen(f.dir + "/end.png");
}

// Mission 6 by the keys alone: down beside the tent at the rescue site, which decides the
// mission; back on the home pad it ends a success.
TEST(MissionFlights, AntarcticRescueLandsAtTheCamp) {
    const test_support::RunResult f = test_support::run_recorded("mission6_rescue.txt");
    const std::vector<json> dumps = f.dumps();
    ASSERT_EQ(f.status, 0) << f.err;
    ASSERT_EQ(dumps.size(), 2u);
    const json& decided = dumps[0];
    EXPECT_EQ(decided["altitude"], 0);
    EXPECT_LE(ground_distance(decided, "rescue_beacon_x", "rescue_beacon_z"), 256);
    EXPECT_EQ(decided["mission_finished"], 1);
    EXPECT_EQ(decided["mission_success"], 1);
    const int out_x = std::abs(static_cast<int>(decided["rescue_beacon_x"]) - 0x4000);
    const int out_z = std::abs(static_cast<int>(decided["rescue_beacon_z"]) - 0x4000);
    EXPECT_GE(out_x, 4096);
    EXPECT_LE(out_x, 5119);
    EXPECT_GE(out_z, 4096);
    EXPECT_LE(out_z, 5119);

    const json& end = dumps[1];
    EXPECT_EQ(end["mission_over"], 1);
    EXPECT_EQ(end["mission_success"], 1);
    EXPECT_LT(ground_distance(end, 0x4000, 0x4000), 256);  // on the home pad
    expect_end_screen(f.dir + "/end.png");
}

// Mission 4 waiting on its pad: after frame 2000 the well explodes 1810 away (readings of 10),
// the count starts again and the blast takes 228 of the hull, leaving 27; landing again ends
// the mission, not a success.
TEST(MissionFlights, OilBlazeDecidedByTheExplosion) {
    const test_support::RunResult f =
        test_support::run_recorded("mission4_explosion.txt", "--clock 11:59:58.93");
    const std::vector<json> dumps = f.dumps();
    ASSERT_EQ(f.status, 0) << f.err;
    ASSERT_EQ(dumps.size(), 2u);
    const json& decided = dumps[0];
    EXPECT_EQ(decided["fire_x"], 0x4000 - 1280);
    EXPECT_EQ(decided["fire_z"], 0x4000 - 1280);
    EXPECT_EQ(decided["frame_count"], 0);
    EXPECT_EQ(decided["mission_finished"], 1);
    EXPECT_EQ(decided["mission_success"], 0);
    EXPECT_EQ(decided["hull_points"], 27);
    EXPECT_EQ(decided["heli_destroyed"], 0);
    EXPECT_EQ(decided["temperature"], 80);

    const json& end = dumps[1];
    EXPECT_EQ(end["mission_over"], 1);
    EXPECT_EQ(end["mission_success"], 0);
    expect_end_screen(f.dir + "/end.png");
}

// Mission 3 by the keys and the trigger: every store loaded on the home carrier, each hostile
// ship of the shooter list taken in turn from a hover 1300 away, beyond the ships' reach, with
// one landing on a carrier deck to load again; no allied ship or carrier is touched, so with the
// last hostile ship sunk the mission is won, and landing on a carrier ends it.
TEST(MissionFlights, GulfOfTerrorSinksTheTwelveHostileShips) {
    const test_support::RunResult f = test_support::run_recorded("mission3_ships.txt");
    const std::vector<json> dumps = f.dumps();
    ASSERT_EQ(f.status, 0) << f.err;
    ASSERT_EQ(dumps.size(), 2u);
    const json& decided = dumps[0];
    const auto& words = decided["world_data"];
    const int shooters = decided["shooter_list"];
    for (int k = 0; k < 12; ++k) {
        const int record = words[shooters + k];
        EXPECT_EQ(static_cast<int>(words[record + 1]) & 0xFF, 0) << "hostile ship " << k;
    }
    for (uint16_t r = 0; r < mission3_lists.live_records; ++r) {
        const uint16_t at = mission3_lists.object_record(r);
        bool hostile = false;
        for (int k = 0; k < 12; ++k) {
            hostile = hostile || words[shooters + k] == at;
        }
        if (!hostile) {  // the carriers and the four allied ships are whole
            EXPECT_NE(static_cast<int>(words[at + 1u]) & 0xFF, 0) << "record " << r;
        }
    }
    EXPECT_EQ(decided["hostile_ships_left"], 0);
    EXPECT_EQ(decided["allied_ships_left"], 4);
    EXPECT_EQ(decided["ships_left"], 4);
    EXPECT_EQ(decided["allied_hit"], 0);
    EXPECT_EQ(decided["mission_finished"], 1);
    EXPECT_EQ(decided["mission_success"], 1);
    EXPECT_EQ(decided["at_base"], 0);

    const json& end = dumps[1];
    EXPECT_EQ(end["mission_over"], 1);
    EXPECT_EQ(end["mission_success"], 1);
    EXPECT_EQ(end["at_base"], 1);
    expect_end_screen(f.dir + "/end.png");
    test_support::expect_words(f.picture("end.png"), '2', 80, 56, "MISSION SUCCESSFUL!");
}

// Mission 5 by the keys and the trigger: four heavy missiles and eight guided rockets loaded on
// the pad, up above the storm's reach, out east beyond 2500 where the probe comes hunting; it is
// designated, locked on to and destroyed by three missiles, which decides the mission there.
// Back on the home pad it ends, never a success.
TEST(MissionFlights, BermudaTriangleDecidedByTheProbe) {
    const test_support::RunResult f = test_support::run_recorded("mission5_probe.txt");
    const std::vector<json> dumps = f.dumps();
    ASSERT_EQ(f.status, 0) << f.err;
    ASSERT_EQ(dumps.size(), 2u);
    const auto probe_strength = [](const json& s) {
        return static_cast<int>(s["world_data"][mission5_lists.object_record(1) + 1u]) & 0xFF;
    };
    const json& decided = dumps[0];
    EXPECT_EQ(probe_strength(decided), 0);
    EXPECT_GT(ground_distance(decided, 0x4000, 0x4000), 2500);
    EXPECT_EQ(decided["mission_finished"], 1);
    EXPECT_EQ(decided["mission_success"], 0);
    EXPECT_EQ(decided["heli_destroyed"], 0);
    EXPECT_EQ(decided["compass_error"], 0);
    EXPECT_EQ(decided["sky"], decided["saved_sky_colour"]);
    EXPECT_EQ(decided["stores"][0]["count"], 1);  // three of the four missiles fired
    EXPECT_EQ(decided["stores"][1]["count"], 8);

    const json& end = dumps[1];
    EXPECT_EQ(end["mission_over"], 1);
    EXPECT_EQ(end["mission_success"], 0);
    EXPECT_EQ(end["at_base"], 1);
    EXPECT_LT(ground_distance(end, 0x4000, 0x4000), 256);  // on the home pad
    expect_end_screen(f.dir + "/end.png");
    test_support::expect_words(f.picture("end.png"), '2', 80, 56, "   MISSION OVER");
}

// Each mission's pad on both adapters: the dump's sky and ground are the row's, and the picture
// shows them in the window.
TEST(MissionFlights, EveryPadOnBothAdapters) {
    const struct {
        uint8_t mission;
        uint16_t sky_cga, sky_ega, ground_cga, ground_ega;
    } rows[] = {{1, 1, 11, 2, 2}, {2, 1, 11, 2, 2}, {3, 1, 7, 0, 8},
                {4, 1, 11, 2, 6}, {5, 1, 7, 2, 6},  {6, 5, 7, 3, 15}};
    for (const char adapter : {'1', '2'}) {
        for (const auto& row : rows) {
            const std::string dir = test_support::temp_dir();
            const auto r = test_support::run_headless(
                test_support::to_menu(adapter) + "key " + std::to_string(row.mission) +
                "\nwait 500\nscreenshot " + dir + "/pad.png\ndump -\nend\n");
            ASSERT_EQ(r.status, 0) << r.err;
            const json state = json::parse(r.out);
            const bool cga = adapter == '1';
            const uint16_t sky = cga ? row.sky_cga : row.sky_ega;
            const uint16_t ground = cga ? row.ground_cga : row.ground_ega;
            EXPECT_EQ(state["sky"], sky) << adapter << int{row.mission};
            EXPECT_EQ(state["ground"], ground) << adapter << int{row.mission};
            test_support::Png png;
            ASSERT_TRUE(test_support::read_png(dir + "/pad.png", png));
            const auto at = [&](int x, int y) {
                return png.indices[static_cast<size_t>(y) * 320 + x];
            };
            // A CGA colour of 4..9 is a checkerboard of two plain colours: a pixel and its
            // neighbour show both.
            const auto shows = [&](int x, int y, uint16_t colour) {
                if (!cga) {
                    return at(x, y) == colour && at(x + 1, y) == colour;
                }
                const uint8_t p = video::cga_pattern(colour);
                const uint8_t first = at(x, y);
                const uint8_t second = at(x + 1, y);
                const bool dithered = colour >= 4;
                const auto in_pattern = [&](uint8_t c) {
                    return c == (p >> 6 & 3) || c == (p >> 4 & 3) || c == (p >> 2 & 3) ||
                           c == (p & 3);
                };
                return in_pattern(first) && in_pattern(second) && (first != second) == dithered;
            };
            EXPECT_TRUE(shows(60, 40, sky)) << adapter << int{row.mission};
            EXPECT_TRUE(shows(60, 108, ground)) << adapter << int{row.mission};
        }
    }
}
