// Each mission's rules per frame and its destruction rule: the renegade's circuit and hunt, the
// prisoners, the ships, the oil well, the Triangle and the snow, with the radar they draw.
#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "cockpit/gauges.hpp"
#include "data/base_table.hpp"
#include "data/world_layout.hpp"
#include "flight/flight_dynamics.hpp"
#include "missions/mission_rules.hpp"
#include "missions/mission_setup.hpp"
#include "shell/game.hpp"
#include "shell/random.hpp"
#include "video/adapter.hpp"
#include "video/lines.hpp"
#include "world/ground_list.hpp"
#include "world/object_list.hpp"
#include "world/shooter_list.hpp"
#include "world/world_block.hpp"

namespace {

// A fresh game with `mission` set up on the EGA, standing on the home pad.
std::unique_ptr<Game> in_mission(uint8_t mission) {
    auto g = std::make_unique<Game>();
    video::select_adapter(*g, '2');
    g->state.mission_number = mission;
    missions::mission_setup(*g);
    return g;
}

// The frame loop's share before the rules: the threat range from the altitude.
void run_rules(Game& g) {
    g.state.threat_range = static_cast<uint16_t>(g.state.threat_range_base + g.heli.altitude);
    missions::mission_rules(g);
}

world::WorldObject<uint16_t> record_of(Game& g, const MissionLists& m, uint16_t stored) {
    const world::ObjectList<uint16_t> list(world::world_block(g), m.object_list);
    return list.record(m.object_record(stored));
}

// The generator's next value will be `value`: its high byte is s0, its low byte s0 + s3 + 1 +
// s4 with the carry of the first sum. After that draw the state is (low byte, high byte, 5Ah,
// A5h, 0), so the draws that follow depend on the low byte alone: from 00h they are 00A6h
// (t = 00h + A5h + 1) and A6A7h (t = A6h + 5Ah + 1 = 101h carries, n = 01h + A5h + 1).
void next_draw_is(Game& g, uint16_t value) {
    const auto high = static_cast<uint8_t>(value >> 8);
    const unsigned t = high + 1u;
    const unsigned low_without_s4 = (t & 0xFF) + (t >= 256 ? 1u : 0u);
    g.random.rng_state = {high, 0x5A, 0xA5, 0,
                          static_cast<uint8_t>((value & 0xFF) - low_without_s4)};
}

void put_helicopter(Game& g, uint16_t x, int16_t altitude, uint16_t z) {
    g.heli.heli_x = x;
    g.heli.heli_z = z;
    g.heli.altitude = altitude;
}

void put_lead_craft(Game& g, uint16_t x, int16_t altitude, uint16_t z) {
    LeadCraft& c = g.craft.lead_craft;
    c.x_fixed = uint32_t{x} << 16;
    c.altitude = altitude;
    c.z_fixed = uint32_t{z} << 16;
}

// Radar pixels that differ from a radar just cleared.
int radar_blips(Game& g) {
    auto clean = std::make_unique<Game>();
    video::select_adapter(*clean, '2');
    cockpit::clear_radar(*clean);
    int n = 0;
    for (uint16_t y = 166; y <= 194; ++y) {
        for (uint16_t x = 4; x <= 36; ++x) {
            n += video::read_pixel(g, x, y) != video::read_pixel(*clean, x, y) ? 1 : 0;
        }
    }
    return n;
}

}  // namespace

TEST(MissionRules, NextDrawHelperGivesTheValue) {
    for (const uint16_t v : {0x0000, 0x0200, 0x0201, 0x0C00, 0x03FF, 0xFFFF, 0x1800}) {
        auto g = std::make_unique<Game>();
        next_draw_is(*g, v);
        EXPECT_EQ(shell::rng_next(*g), v);
    }
}

// --- Mission 1 ---------------------------------------------------------------------------------

// The renegade's destruction decides: a success only while at least three bases stand.
TEST(Renegade, DestroyedRenegadeDecidesByTheBasesLeft) {
    for (const auto& [bases_left, success] : {std::pair{3, 1}, std::pair{2, 0}, std::pair{5, 1}}) {
        auto g = in_mission(1);
        g->mission.bases_left = static_cast<uint8_t>(bases_left);
        record_of(*g, mission1_lists, 0).set_strength(0);
        const LeadCraft before = g->craft.lead_craft;
        run_rules(*g);
        EXPECT_EQ(g->state.mission_finished, 1);
        EXPECT_EQ(g->state.mission_success, success) << bases_left;
        EXPECT_EQ(g->craft.lead_craft.x_fixed, before.x_fixed);  // a wreck stops
        EXPECT_EQ(g->craft.lead_craft.target_x, before.target_x);
    }
}

// Within threat_range (a signed comparison, the bound included) the renegade turns on the
// helicopter; one unit farther it keeps to its base. The route never changes for it.
TEST(Renegade, HelicopterInRangeDrawsTheRenegadeOff) {
    for (const auto& [distance, hunted] : {std::pair{1900, true}, std::pair{1901, false}}) {
        auto g = in_mission(1);
        g->mission.renegade_route = 2;
        g->craft.lead_craft.speed = 0;
        put_helicopter(*g, 0x3000, 500, 0x3000);
        put_lead_craft(*g, static_cast<uint16_t>(0x3000 + distance), 500, 0x3000);
        g->craft.lead_craft.target_altitude = 500;  // level: the height stays
        g->state.threat_range_base = 1400;          // 1400 + 500 = 1900
        run_rules(*g);
        const LeadCraft& c = g->craft.lead_craft;
        EXPECT_EQ(c.target_x, hunted ? 0x3000 : base_table[2].x) << distance;
        EXPECT_EQ(c.target_z, hunted ? 0x3000 : base_table[2].z) << distance;
        EXPECT_EQ(c.target_altitude, hunted ? 500 : 0) << distance;
        EXPECT_EQ(g->mission.renegade_route, 2);
    }
}

// A helicopter hovering beside the renegade keeps it from every base, frame after frame.
TEST(Renegade, HoveringHelicopterKeepsItFromTheBases) {
    auto g = in_mission(1);
    g->mission.renegade_route = 0;
    put_helicopter(*g, 16384, 300, 16384 + 600);
    put_lead_craft(*g, 16384, 300, 16384 + 400);  // right over the home base
    for (int frame = 0; frame < 300; ++frame) {
        put_helicopter(*g, whole_units(g->craft.lead_craft.x_fixed), 300,
                       static_cast<uint16_t>(whole_units(g->craft.lead_craft.z_fixed) + 200));
        run_rules(*g);
    }
    EXPECT_EQ(g->mission.bases_left, 5);
    EXPECT_EQ(g->mission.base_destroyed[0], 0);
}

// Within 512 of its base (3-D distance) the renegade destroys it: the flag, the count, the
// pad hidden; then it flies on round the circuit, or home when the next base is gone, or hunts
// for good when home is gone too.
TEST(Renegade, DestroysBasesRoundTheCircuit) {
    const struct {
        uint8_t route;
        std::array<uint8_t, 5> already;
        uint8_t next;
    } cases[] = {
        {1, {0, 0, 0, 0, 0}, 3}, {3, {0, 1, 0, 0, 0}, 4}, {4, {0, 1, 0, 1, 0}, 2},
        {2, {0, 0, 0, 0, 0}, 1}, {1, {0, 0, 0, 1, 0}, 0}, {1, {1, 0, 0, 1, 0}, 5},
        {0, {0, 0, 0, 0, 0}, 5},  // home first: it hunts from then on
    };
    for (const auto& c : cases) {
        auto g = in_mission(1);
        g->mission.base_destroyed = c.already;
        g->mission.bases_left = 5;
        for (const uint8_t d : c.already) {
            g->mission.bases_left = static_cast<uint8_t>(g->mission.bases_left - d);
        }
        const uint8_t left = g->mission.bases_left;
        g->mission.renegade_route = c.route;
        g->craft.lead_craft.speed = 0;
        g->state.threat_range_base = 0;
        put_helicopter(*g, 0x7000, 0, 0x7000);  // far away
        const BasePosition& base = base_table[c.route];
        put_lead_craft(*g, static_cast<uint16_t>(base.x + 300), 160, static_cast<uint16_t>(base.z));
        run_rules(*g);
        EXPECT_EQ(g->mission.base_destroyed[c.route], 1) << int{c.route};
        EXPECT_EQ(g->mission.bases_left, left - 1) << int{c.route};
        EXPECT_EQ(g->mission.renegade_route, c.next) << int{c.route};
        const world::GroundObject<uint16_t> pad(world::world_block(*g),
                                                mission1_lists.ground_record(c.route));
        EXPECT_EQ(pad.range(), 0);
        for (uint16_t k = 0; k < 5; ++k) {
            if (k != c.route && c.already[k] == 0) {
                EXPECT_EQ(world::GroundObject<uint16_t>(world::world_block(*g),
                                                        mission1_lists.ground_record(k))
                              .range(),
                          1750);
            }
        }
        EXPECT_EQ(g->state.mission_finished, 0);
    }
}

TEST(Renegade, StrikeReachIs512) {
    for (const auto& [distance, struck] : {std::pair{512, true}, std::pair{513, false}}) {
        auto g = in_mission(1);
        g->mission.renegade_route = 4;
        g->craft.lead_craft.speed = 0;
        g->state.threat_range_base = 0;
        put_helicopter(*g, 0x7000, 0, 0x7000);
        put_lead_craft(*g, static_cast<uint16_t>(base_table[4].x + distance), 0, base_table[4].z);
        run_rules(*g);
        EXPECT_EQ(g->mission.base_destroyed[4], struck ? 1 : 0) << distance;
    }
}

// On route 5 it goes for the helicopter wherever it is.
TEST(Renegade, HuntingRenegadeTargetsTheHelicopter) {
    auto g = in_mission(1);
    g->mission.renegade_route = 5;
    g->state.threat_range_base = 0;
    put_helicopter(*g, 0x6000, 250, 0x2000);
    run_rules(*g);
    EXPECT_EQ(g->craft.lead_craft.target_x, 0x6000);
    EXPECT_EQ(g->craft.lead_craft.target_altitude, 250);
    EXPECT_EQ(g->craft.lead_craft.target_z, 0x2000);
    EXPECT_EQ(g->mission.renegade_route, 5);
}

// --- Mission 2 ---------------------------------------------------------------------------------

// Before the reinforcement frame the chain and the shooters stop at the last hut; from it on
// R1..R5 are linked in, the last hut and the reinforcements fire, and the jet takes off for the
// camp. Later frames change only the jet.
TEST(PowRescue, ReinforcementFrameLinksTheReinforcements) {
    auto g = in_mission(2);
    g->heli.altitude = 100;  // no boarding draws
    const MissionLists& m = mission2_lists;
    const world::ShooterList<uint16_t> shooters(world::world_block(*g), m.shooter_list);
    g->state.frame_count = 1499;
    run_rules(*g);
    EXPECT_EQ(record_of(*g, m, 17).next(), m.object_record(mission2_hill_record));
    EXPECT_EQ(shooters.count(), 5u);
    EXPECT_EQ(record_of(*g, m, 0).x(), 0);

    g->state.frame_count = 1500;
    run_rules(*g);
    EXPECT_EQ(record_of(*g, m, 17).next(), m.object_record(18));
    EXPECT_EQ(record_of(*g, m, 22).next(), m.object_record(mission2_hill_record));
    EXPECT_EQ(shooters.count(), 11u);
    EXPECT_EQ(shooters.entry(5), m.object_record(17));
    EXPECT_EQ(shooters.entry(6), m.object_record(18));
    const auto jet = record_of(*g, m, 0);
    EXPECT_NEAR(jet.x(), 0x2C00, 12);
    EXPECT_NEAR(jet.z(), 0x4000, 12);
    EXPECT_EQ(jet.y(), 1499);
    const int16_t x_after_one = jet.x();

    auto words = g->world_data;
    g->state.frame_count = 1501;
    run_rules(*g);
    EXPECT_NE(jet.x(), x_after_one);
    for (uint16_t k = 1; k < m.end(); ++k) {
        const bool jet_word = k >= m.object_record(0) && k < m.object_record(1);
        if (!jet_word) {
            ASSERT_EQ(g->world_data[k], words[k]) << k;
        }
    }
}

// Standing on the pad a prisoner boards every frame (r ≥ 0 always): 24 frames board them all
// and decide the mission a success; lifting off stops the boarding at once, without a draw.
TEST(PowRescue, BoardingOnThePad) {
    auto g = in_mission(2);
    put_helicopter(*g, 0x4090, 0, 0x50D0);
    for (int frame = 1; frame <= 10; ++frame) {
        run_rules(*g);
        EXPECT_EQ(g->mission.pows_loaded, frame);
    }
    g->heli.altitude = 3;
    const auto state = g->random.rng_state;
    run_rules(*g);
    EXPECT_EQ(g->mission.pows_loaded, 10);
    EXPECT_EQ(g->random.rng_state, state);
    g->heli.altitude = 0;
    for (int frame = 11; frame <= 24; ++frame) {
        EXPECT_EQ(g->state.mission_finished, 0);
        run_rules(*g);
    }
    EXPECT_EQ(g->mission.pows_loaded, 24);
    EXPECT_EQ(g->state.mission_finished, 1);
    EXPECT_EQ(g->state.mission_success, 1);
    run_rules(*g);
    EXPECT_EQ(g->mission.pows_loaded, 24);
}

// 500 from the pad: r = 500 boards, r = 31 (= 500 / 16) loses one, 32 and 499 do neither.
TEST(PowRescue, BoardingAndLossDraw) {
    const struct {
        uint16_t r;
        uint8_t loaded;
        uint8_t killed;
    } cases[] = {{500, 1, 0}, {1023, 1, 0}, {499, 0, 0}, {32, 0, 0}, {31, 0, 1}, {0, 0, 1}};
    for (const auto& c : cases) {
        auto g = in_mission(2);
        put_helicopter(*g, 0x4090 - 500, 0, 0x50D0);
        next_draw_is(*g, static_cast<uint16_t>(c.r | 0xFC00));  // only the low ten bits count
        run_rules(*g);
        EXPECT_EQ(g->mission.pows_loaded, c.loaded) << c.r;
        EXPECT_EQ(g->mission.pows_killed, c.killed) << c.r;
    }
}

// Inside 512 always, out to 768 only through a breach, never beyond; out of reach no draw.
TEST(PowRescue, BoardingZoneWidensWithTheBreach) {
    const struct {
        uint16_t distance;
        uint8_t breached;
        bool boards;
    } cases[] = {{511, 0, true}, {512, 0, false}, {600, 1, true}, {768, 1, true}, {769, 1, false}};
    for (const auto& c : cases) {
        auto g = in_mission(2);
        g->mission.camp_breached = c.breached;
        put_helicopter(*g, static_cast<uint16_t>(0x4090 + c.distance), 0, 0x50D0);
        next_draw_is(*g, 0x03FF);  // boards whenever a draw is made
        const auto state = g->random.rng_state;
        run_rules(*g);
        EXPECT_EQ(g->mission.pows_loaded, c.boards ? 1 : 0) << c.distance;
        EXPECT_EQ(g->random.rng_state != state, c.boards) << c.distance;
    }
}

// All 24 accounted for: 18 aboard is a success, 17 is not; fewer accounted for decides nothing.
TEST(PowRescue, DecidedWhenEveryPrisonerIsAccountedFor) {
    const struct {
        uint8_t loaded;
        uint8_t killed;
        uint8_t finished;
        uint8_t success;
    } cases[] = {{18, 6, 1, 1}, {17, 7, 1, 0}, {24, 0, 1, 1}, {17, 6, 0, 0}, {0, 24, 1, 0}};
    for (const auto& c : cases) {
        auto g = in_mission(2);
        g->heli.altitude = 50;
        g->mission.pows_loaded = c.loaded;
        g->mission.pows_killed = c.killed;
        run_rules(*g);
        EXPECT_EQ(g->state.mission_finished, c.finished) << int{c.loaded};
        EXPECT_EQ(g->state.mission_success, c.success) << int{c.loaded};
    }
}

// A fence section down breaches the camp; a prisoners' hut down kills half of those still
// waiting (20 → 10 killed, then half of the other 10); other records count nothing.
TEST(PowRescue, DestructionRule) {
    auto g = in_mission(2);
    const MissionLists& m = mission2_lists;
    g->mission.pows_loaded = 4;
    missions::destruction_rule(*g, m.object_record(1));   // the tank
    missions::destruction_rule(*g, m.object_record(15));  // the guards' hut
    EXPECT_EQ(g->mission.pows_killed, 0);
    EXPECT_EQ(g->mission.camp_breached, 0);
    missions::destruction_rule(*g, m.object_record(16));
    EXPECT_EQ(g->mission.pows_killed, 10);
    missions::destruction_rule(*g, m.object_record(17));
    EXPECT_EQ(g->mission.pows_killed, 15);
    missions::destruction_rule(*g, m.object_record(16));  // 5 waiting: 2 die, the odd one lives
    EXPECT_EQ(g->mission.pows_killed, 17);
    for (const uint16_t fence : {4, 11}) {
        auto f = in_mission(2);
        missions::destruction_rule(*f, m.object_record(fence));
        EXPECT_EQ(f->mission.camp_breached, 1) << fence;
    }
}

// --- Mission 3 ---------------------------------------------------------------------------------

TEST(Gulf, ThreatRangeChangesEveryFrame) {
    auto g = in_mission(3);
    next_draw_is(*g, 0xFFFF);
    run_rules(*g);
    EXPECT_EQ(g->state.threat_range_base, 0x3FF);
    next_draw_is(*g, 0x0123);
    run_rules(*g);
    EXPECT_EQ(g->state.threat_range_base, 0x123);
}

// The sea, and the grey of a carrier's deck when low (32 or less) and less than 256 from one.
TEST(Gulf, SeaAndDeckColoursOnBothAdapters) {
    const struct {
        uint16_t dx;
        int16_t altitude;
        bool deck;
    } cases[] = {{0, 0, true}, {255, 32, true}, {256, 0, false}, {0, 33, false}};
    for (const char adapter : {'1', '2'}) {
        for (const auto& c : cases) {
            auto g = in_mission(3);
            video::select_adapter(*g, adapter);
            put_helicopter(*g, static_cast<uint16_t>(base_table[3].x + c.dx), c.altitude,
                           base_table[3].z);
            run_rules(*g);
            const uint16_t expected = adapter == '1' ? (c.deck ? 0 : 7) : (c.deck ? 8 : 1);
            EXPECT_EQ(g->roles.ground, expected) << adapter << " " << c.dx << " " << c.altitude;
        }
    }
}

// Every carrier and ship shows on the radar in every frame, not only the list's first record.
TEST(Gulf, RadarShowsEveryStatusRecord) {
    auto g = in_mission(3);
    run_rules(*g);
    const int all = radar_blips(*g);
    EXPECT_GT(all, 3);
    for (uint16_t k = 1; k < 21; ++k) {
        record_of(*g, mission3_lists, k).set_strength(0);
    }
    run_rules(*g);
    EXPECT_LE(radar_blips(*g), 1);
}

// A hostile ship lost counts down the hostiles; any other ship or a carrier counts down the
// allies and shows the allied-hit page. Every loss counts in ships_left.
TEST(Gulf, DestructionRuleTellsHostileFromAllied) {
    auto g = in_mission(3);
    const world::ShooterList<uint16_t> hostile(world::world_block(*g), mission3_lists.shooter_list);
    uint16_t allied_ship = 0;
    for (uint16_t k = 5; k < 21 && allied_ship == 0; ++k) {
        const uint16_t r = mission3_lists.object_record(k);
        bool listed = false;
        for (uint16_t e = 0; e < 12; ++e) {
            listed = listed || hostile.entry(e) == r;
        }
        allied_ship = listed ? 0 : r;
    }
    ASSERT_NE(allied_ship, 0);

    missions::destruction_rule(*g, hostile.entry(3));
    EXPECT_EQ(g->mission.ships_left, 15);
    EXPECT_EQ(g->mission.hostile_ships_left, 11);
    EXPECT_EQ(g->mission.allied_ships_left, 4);
    EXPECT_EQ(g->mission.allied_hit, 0);
    missions::destruction_rule(*g, allied_ship);
    EXPECT_EQ(g->mission.ships_left, 14);
    EXPECT_EQ(g->mission.allied_ships_left, 3);
    EXPECT_EQ(g->mission.allied_hit, 1);
    g->mission.allied_hit = 0;
    missions::destruction_rule(*g, mission3_lists.object_record(2));  // a carrier
    EXPECT_EQ(g->mission.ships_left, 13);
    EXPECT_EQ(g->mission.hostile_ships_left, 11);
    EXPECT_EQ(g->mission.allied_ships_left, 2);
    EXPECT_EQ(g->mission.allied_hit, 1);
}

// No hostile ship left (0 or below, signed) decides; a success only with all four allies.
TEST(Gulf, DecidedWhenNoHostileShipIsLeft) {
    const struct {
        uint8_t hostile;
        uint8_t allied;
        uint8_t finished;
        uint8_t success;
    } cases[] = {{0, 4, 1, 1}, {0, 3, 1, 0}, {0xFF, 4, 1, 1}, {1, 4, 0, 0}};
    for (const auto& c : cases) {
        auto g = in_mission(3);
        g->mission.hostile_ships_left = c.hostile;
        g->mission.allied_ships_left = c.allied;
        run_rules(*g);
        EXPECT_EQ(g->state.mission_finished, c.finished) << int{c.hostile};
        EXPECT_EQ(g->state.mission_success, c.success) << int{c.hostile};
    }
}

// --- Mission 4 ---------------------------------------------------------------------------------

// The helicopter `distance` east of the fire.
std::unique_ptr<Game> near_the_fire(uint16_t distance) {
    auto g = in_mission(4);
    g->mission.fire_x = 0x3000;
    g->mission.fire_z = 0x3000;
    put_helicopter(*g, static_cast<uint16_t>(0x3000 + distance), 0, 0x3000);
    return g;
}

// After the deadline the well explodes: 2048 − d off the hull; under 0 the helicopter is lost, at
// exactly 0 (d = 1793) it survives; from 2048 out nothing.
TEST(OilBlaze, ExplosionDamageByDistance) {
    const struct {
        uint16_t distance;
        int16_t hull;
        uint8_t destroyed;
    } cases[] = {{1792, 0, 1},   {1793, 0, 0},   {2047, 254, 0},
                 {2048, 255, 0}, {3000, 255, 0}, {0, 0, 1}};
    for (const auto& c : cases) {
        auto g = near_the_fire(c.distance);
        g->state.frame_count = 2001;
        run_rules(*g);
        EXPECT_EQ(g->state.mission_finished, 1) << c.distance;
        EXPECT_EQ(g->state.mission_success, 0) << c.distance;
        EXPECT_EQ(g->state.frame_count, 0) << c.distance;
        EXPECT_EQ(g->failures.hull_points, c.hull) << c.distance;
        EXPECT_EQ(g->state.heli_destroyed, c.destroyed) << c.distance;
    }
}

// The deadline is frame 2000 passed; a destroyed derrick explodes at once, and every frame.
TEST(OilBlaze, DeadlineAndDerrick) {
    auto g = near_the_fire(5000);
    g->state.frame_count = 2000;
    run_rules(*g);
    EXPECT_EQ(g->state.mission_finished, 0);
    g->state.frame_count = 2001;
    run_rules(*g);
    EXPECT_EQ(g->state.mission_finished, 1);

    auto d = near_the_fire(1800);
    d->state.frame_count = 10;
    record_of(*d, mission4_lists, 4).set_strength(0);
    run_rules(*d);
    EXPECT_EQ(d->state.frame_count, 0);
    EXPECT_EQ(d->failures.hull_points, 7);
    d->state.frame_count = 1;
    run_rules(*d);
    EXPECT_EQ(d->state.frame_count, 0);
    EXPECT_EQ(d->failures.hull_points, 0);
}

// The fire out with a guard still standing leaves the mission open; the last guard destroyed
// then decides it a success, even after an explosion had decided it a failure.
TEST(OilBlaze, FireOutAndTheLastGuard) {
    auto g = near_the_fire(5000);
    g->state.frame_count = 2001;
    run_rules(*g);  // the explosion
    ASSERT_EQ(g->state.mission_finished, 1);
    ASSERT_EQ(g->state.mission_success, 0);
    g->mission.fire_intensity = 0;
    g->mission.enemy_units_left = 2;
    missions::destruction_rule(*g, mission4_lists.object_record(4));  // the derrick: no guard
    missions::destruction_rule(*g, mission4_lists.object_record(5));  // the fire: no guard
    missions::destruction_rule(*g, mission4_lists.object_record(0));
    EXPECT_EQ(g->mission.enemy_units_left, 1);
    run_rules(*g);
    EXPECT_EQ(g->state.mission_success, 0);
    missions::destruction_rule(*g, mission4_lists.object_record(3));
    run_rules(*g);
    EXPECT_EQ(g->mission.enemy_units_left, 0);
    EXPECT_EQ(g->state.mission_finished, 1);
    EXPECT_EQ(g->state.mission_success, 1);
}

// 80 far from the fire, up to 335 over a fresh one, on the panel at once.
TEST(OilBlaze, TemperatureFromTheFire) {
    const struct {
        uint16_t distance;
        int16_t intensity;
        uint16_t temperature;
        const char* shown;
    } cases[] = {{0, 255, 335, "335"},
                 {100, 255, 235, "235"},
                 {255, 255, 80, "080"},
                 {3000, 255, 80, "080"},
                 {0, 0, 80, "080"}};
    for (const auto& c : cases) {
        auto g = near_the_fire(c.distance);
        g->mission.fire_intensity = c.intensity;
        g->mission.enemy_units_left = 1;
        run_rules(*g);
        EXPECT_EQ(g->mission.temperature, c.temperature) << c.distance;
        EXPECT_EQ(g->instruments.temperature_text.view(), c.shown) << c.distance;
    }
}

// --- Mission 5 ---------------------------------------------------------------------------------

// The sea, and an island's green (EGA 6, CGA 2) when at most 96 high and less than 768 from a
// base; these hold even once the mission is decided, when nothing else runs.
TEST(Triangle, IslandColoursOnBothAdapters) {
    const struct {
        uint16_t dx;
        int16_t altitude;
        bool island;
    } cases[] = {{767, 96, true}, {768, 0, false}, {0, 97, false}};
    for (const char adapter : {'1', '2'}) {
        for (const auto& c : cases) {
            auto g = in_mission(5);
            video::select_adapter(*g, adapter);
            g->state.mission_finished = 1;
            put_helicopter(*g, static_cast<uint16_t>(base_table[0].x + c.dx), c.altitude,
                           base_table[0].z);
            const auto state = g->random.rng_state;
            run_rules(*g);
            const uint16_t expected = adapter == '1' ? (c.island ? 2 : 7) : (c.island ? 6 : 1);
            EXPECT_EQ(g->roles.ground, expected) << adapter << " " << c.dx;
            EXPECT_EQ(g->random.rng_state, state);
        }
    }
}

// Within 1200 of the centre the set-up's colours hold and nothing happens by chance.
TEST(Triangle, CalmAroundTheHomeBase) {
    auto g = in_mission(5);
    put_helicopter(*g, 0x4000 + 1200, 300, 0x4000);
    g->roles.sky = 3;
    g->roles.ground = 4;
    const auto state = g->random.rng_state;
    run_rules(*g);
    EXPECT_EQ(g->roles.sky, 7);
    EXPECT_EQ(g->roles.ground, 6);
    EXPECT_EQ(g->random.rng_state, state);
}

// Outside the calm a draw of at most 0x200 moves the base beacon on by 13 (from 100 to 0),
// darkens the beacon lamp, spoils the compass by up to 15 with the next draw and sets the sky
// with the one after. After a low byte of 00h those are 00A6h (compass 6) and A6A7h (sky 7);
// after 37h, t = 37h + A5h + 1 = DDh: 37DDh (compass 13), then t = DDh + 5Ah + 1 = 138h
// carries, n = 38h + A5h + 1 = DEh: DDDEh (sky 6). Without the drift the compass and the sky
// stay as they were.
TEST(Triangle, BaseBeaconDriftsAndTheCompassGoesWrong) {
    const struct {
        uint16_t draw;
        uint16_t frequency;
        uint16_t after;
        uint8_t lamp;
        uint16_t compass;
        uint16_t sky;
    } cases[] = {
        {0x0200, 23, 36, 0, 6, 7},
        {0x0000, 86, 99, 0, 6, 7},
        {0x0137, 87, 0, 0, 13, 6},
        {0x0201, 23, 23, 1, 9, 3},
    };
    for (const auto& c : cases) {
        auto g = in_mission(5);
        put_helicopter(*g, 0x4000 + 2000, 300, 0x4000);  // in the storm
        g->objects.objects_seen = 1;
        g->navigation.base_beacon_frequency = c.frequency;
        g->failures.beacon_lamp() = 1;
        g->mission.compass_error = 9;
        g->roles.sky = 3;
        next_draw_is(*g, c.draw);
        run_rules(*g);
        EXPECT_EQ(g->navigation.base_beacon_frequency, c.after) << c.draw;
        EXPECT_EQ(g->failures.beacon_lamp(), c.lamp) << c.draw;
        EXPECT_EQ(g->mission.compass_error, c.compass) << c.draw;
        EXPECT_EQ(g->roles.sky, c.sky) << c.draw;
    }
}

// Between 1200 and 2500 the storm rages about the helicopter and the craft stand; beyond 2500
// the saucer and the probe come for the helicopter and the storm is left where it was.
TEST(Triangle, StormInsideCraftOutside) {
    for (const uint16_t out : {2500, 2501}) {
        auto g = in_mission(5);
        put_helicopter(*g, static_cast<uint16_t>(0x4000 + out), 300, 0x4000);
        g->objects.objects_seen = 0;
        const LeadCraft lead = g->craft.lead_craft;
        const SteeredCraft hunter = g->craft.hunter_craft;
        const int16_t spout_x = record_of(*g, mission5_lists, 3).x();
        run_rules(*g);
        const bool storm = out <= 2500;
        const auto spout = record_of(*g, mission5_lists, 3);
        EXPECT_EQ(spout.x() != spout_x, storm) << out;
        if (storm) {
            const auto dx = static_cast<int16_t>(spout.x() - g->heli.heli_x);
            EXPECT_GE(dx, -1023);
            EXPECT_LE(dx, 1024);
        }
        EXPECT_EQ(g->craft.lead_craft.x_fixed != lead.x_fixed, !storm) << out;
        EXPECT_EQ(g->craft.hunter_craft.x_fixed != hunter.x_fixed, !storm) << out;
        if (!storm) {
            EXPECT_EQ(g->craft.lead_craft.target_x, g->heli.heli_x);
            EXPECT_EQ(g->craft.lead_craft.target_altitude, 300);
            EXPECT_EQ(record_of(*g, mission5_lists, 0).x(),
                      static_cast<int16_t>(whole_units(g->craft.lead_craft.x_fixed)));
        }
    }
}

// Beyond 2500 a draw of at most 0x1800 flashes the colours, the sky from the draw after it. From
// 05 00 00 E7 2B: t = 05h + E7h + 1 = EDh, n = EDh + 2Bh = 118h, its carry dropped: 0518h, the
// base beacon stays; t = 18h + 0 + 1 = 19h, n = 19h + E7h = 100h: 1800h, a flash; t = 0 + 0 + 1:
// 0001h, sky 1. With E8h and 2Ah the second draw is 1801h: no flash.
TEST(Triangle, ColoursFlashOutBeyondTheStorm) {
    const struct {
        std::array<uint8_t, 5> state;
        uint16_t sky;
    } cases[] = {{{0x05, 0, 0, 0xE7, 0x2B}, 1}, {{0x05, 0, 0, 0xE8, 0x2A}, 3}};
    for (const auto& c : cases) {
        auto g = in_mission(5);
        put_helicopter(*g, 0x4000 + 3000, 300, 0x4000);
        g->navigation.base_beacon_frequency = 40;
        g->roles.sky = 3;
        g->random.rng_state = c.state;
        run_rules(*g);
        EXPECT_EQ(g->roles.sky, c.sky) << int{c.state[3]};
        EXPECT_EQ(g->navigation.base_beacon_frequency, 40);
    }
}

// A probe destroyed while the helicopter is in the storm finishes the mission only once the
// helicopter is out beyond 2500; never a success.
TEST(Triangle, ProbeDestroyedFinishesOnlyOutThere) {
    auto g = in_mission(5);
    record_of(*g, mission5_lists, 1).set_strength(0);
    put_helicopter(*g, 0x4000 + 2000, 300, 0x4000);
    for (int frame = 0; frame < 20; ++frame) {
        run_rules(*g);
    }
    EXPECT_EQ(g->state.mission_finished, 0);
    g->mission.compass_error = 5;
    put_helicopter(*g, 0x4000 + 3000, 300, 0x4000);
    run_rules(*g);
    EXPECT_EQ(g->state.mission_finished, 1);
    EXPECT_EQ(g->state.mission_success, 0);
    EXPECT_EQ(g->mission.compass_error, 0);
    EXPECT_EQ(g->roles.sky, g->mission.saved_sky_colour);
    EXPECT_EQ(g->roles.ground, g->mission.saved_ground_colour);
}

// The radar shows the probe and the saucer in every frame outside the decided mission.
TEST(Triangle, RadarShowsBothCraft) {
    auto g = in_mission(5);
    put_helicopter(*g, 0x4000, 300, 0x4000 + 600);
    record_of(*g, mission5_lists, 0).set_x(0x4000 - 1000);
    record_of(*g, mission5_lists, 0).set_z(0x4000 + 600);
    record_of(*g, mission5_lists, 1).set_x(0x4000 + 1000);
    record_of(*g, mission5_lists, 1).set_z(0x4000 + 600);
    run_rules(*g);
    EXPECT_EQ(radar_blips(*g), 2);
}

// --- Mission 6 ---------------------------------------------------------------------------------

// On the ground within 256 of the rescue beacon the mission is won; 257 is too far, and hovering
// over it does not count. (An offset along x alone is measured exactly.)
TEST(Antarctic, RescueLanding) {
    const struct {
        uint16_t distance;
        int16_t altitude;
        uint8_t decided;
    } cases[] = {{256, 0, 1}, {257, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (const auto& c : cases) {
        auto g = in_mission(6);
        put_helicopter(*g, static_cast<uint16_t>(g->navigation.rescue_beacon_x - c.distance),
                       c.altitude, g->navigation.rescue_beacon_z);
        run_rules(*g);
        EXPECT_EQ(g->state.mission_finished, c.decided) << c.distance;
        EXPECT_EQ(g->state.mission_success, c.decided) << c.distance;
    }
}

TEST(Antarctic, CeilingOf400) {
    for (const auto& [altitude, after] :
         {std::pair{401, 400}, std::pair{400, 400}, std::pair{415, 400}, std::pair{399, 399}}) {
        auto g = in_mission(6);
        g->heli.altitude = static_cast<int16_t>(altitude);
        run_rules(*g);
        EXPECT_EQ(g->heli.altitude, after) << altitude;
    }
}

// On a draw of at most 0x200 the camp's radio moves up one channel (99 to 0) and the compass
// twitches by up to 3 for that frame with the next draw: 00A6h (2) after a low byte of 00h, 37DDh
// (1) after 37h. The lamp then shows whether the tuned frequency still hears a beacon. The next
// frame puts the compass right.
TEST(Antarctic, RescueFrequencyWanders) {
    const struct {
        uint16_t draw;
        uint16_t frequency;
        uint16_t after;
        uint16_t compass;
    } cases[] = {{0x0200, 50, 51, 2}, {0x0000, 99, 0, 2}, {0x0137, 50, 51, 1}, {0x0201, 50, 50, 0}};
    for (const auto& c : cases) {
        auto g = in_mission(6);
        g->objects.objects_seen = 1;
        g->navigation.base_beacon_frequency = 5;
        g->navigation.rescue_beacon_frequency = c.frequency;
        g->navigation.radio_frequency = c.after;
        next_draw_is(*g, c.draw);
        run_rules(*g);
        EXPECT_EQ(g->navigation.rescue_beacon_frequency, c.after);
        EXPECT_EQ(g->failures.beacon_lamp(), 1);  // tuned to the camp's new frequency
        EXPECT_EQ(g->mission.compass_error, c.compass) << c.draw;
        next_draw_is(*g, 0x0201);
        run_rules(*g);
        EXPECT_EQ(g->mission.compass_error, 0);
    }
}

// With nothing in view the ice mountain and the clouds jump together by (heli_x + r, heli_z +
// r'), keeping their arrangement; with anything in view they stay. After the first draw 0300h
// the two are 00A6h and A6A7h: 5000h + 0A6h and 6000h + (A6A7h AND 7FFh) = 6000h + 6A7h.
TEST(Antarctic, SceneryDriftsWhileNothingIsInView) {
    for (const uint8_t seen : {0, 1}) {
        auto g = in_mission(6);
        g->objects.objects_seen = seen;
        put_helicopter(*g, 0x5000, 100, 0x6000);
        next_draw_is(*g, 0x0300);  // no wandering this frame
        const uint16_t a = 0x50A6;
        const uint16_t b = 0x66A7;
        std::array<std::pair<int16_t, int16_t>, 10> before{};
        for (uint16_t k = 0; k < 10; ++k) {
            const auto r = record_of(*g, mission6_lists, static_cast<uint16_t>(3 + k));
            before[k] = {r.x(), r.z()};
        }
        run_rules(*g);
        for (uint16_t k = 0; k < 10; ++k) {
            const auto r = record_of(*g, mission6_lists, static_cast<uint16_t>(3 + k));
            const uint16_t dx = seen == 0 ? a : 0;
            const uint16_t dz = seen == 0 ? b : 0;
            EXPECT_EQ(static_cast<uint16_t>(r.x()), static_cast<uint16_t>(before[k].first + dx));
            EXPECT_EQ(static_cast<uint16_t>(r.z()), static_cast<uint16_t>(before[k].second + dz));
        }
        EXPECT_EQ(record_of(*g, mission6_lists, 2).x(),
                  static_cast<int16_t>(g->navigation.rescue_beacon_x));  // the tent stays
    }
}

// --- Shared ------------------------------------------------------------------------------------

// The half-rate update shows the first record of the active list on the radar: the renegade
// while it flies, nothing once it is destroyed.
TEST(MissionRadar, HalfRateUpdateShowsTheFirstRecord) {
    auto g = in_mission(1);
    const auto renegade = record_of(*g, mission1_lists, 0);
    renegade.set_x(0x4000 + 1000);
    renegade.set_y(500);
    renegade.set_z(0x4000 + 1000);
    flight::half_rate_update(*g);
    EXPECT_EQ(radar_blips(*g), 1);
    renegade.set_strength(0);
    flight::half_rate_update(*g);
    EXPECT_EQ(radar_blips(*g), 0);
}

TEST(MissionRules, NoMissionRunsNoRules) {
    for (const uint8_t n : {0, 7}) {
        auto g = std::make_unique<Game>();
        g->state.mission_number = n;
        const auto data = g->world_data;
        const auto state = g->random.rng_state;
        missions::mission_rules(*g);
        missions::destruction_rule(*g, mission2_lists.object_record(16));
        EXPECT_EQ(g->world_data, data);
        EXPECT_EQ(g->random.rng_state, state);
        EXPECT_EQ(g->mission.pows_killed, 0);
    }
}
