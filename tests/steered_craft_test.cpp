// The steered craft, mission 3's hostile ships and mission 5's storm: turns, motion, height
// guards, the ships' draw and the storm's scatter.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <utility>

#include "data/world_layout.hpp"
#include "math/trig.hpp"
#include "shell/game.hpp"
#include "shell/random.hpp"
#include "world/enemy_ships.hpp"
#include "world/object_list.hpp"
#include "world/shooter_list.hpp"
#include "world/steered_craft.hpp"
#include "world/storm.hpp"
#include "world/world_block.hpp"

namespace {

world::WorldObject<uint16_t> record_of(Game& g, const MissionLists& m, uint16_t stored) {
    const world::ObjectList<uint16_t> list(world::world_block(g), m.object_list);
    return list.record(m.object_record(stored));
}

// The renegade of mission 1 as the lead craft's record, the craft at (x, altitude, z).
std::unique_ptr<Game> lead_at(uint16_t x, int16_t altitude, uint16_t z) {
    auto g = std::make_unique<Game>();
    LeadCraft& c = g->craft.lead_craft;
    c.x_fixed = uint32_t{x} << 16;
    c.altitude = altitude;
    c.z_fixed = uint32_t{z} << 16;
    return g;
}

}  // namespace

TEST(SteeredCraft, LoadValuesOfBothCraft) {
    const auto g = std::make_unique<Game>();
    const LeadCraft& lead = g->craft.lead_craft;
    EXPECT_EQ(lead.heading, 0);
    EXPECT_EQ(lead.speed, 80);
    EXPECT_EQ(lead.x_fixed, uint32_t{11264} << 16);
    EXPECT_EQ(lead.altitude, 600);
    EXPECT_EQ(lead.z_fixed, uint32_t{16384} << 16);
    EXPECT_EQ(lead.target_x, 16640);
    EXPECT_EQ(lead.target_altitude, 350);
    EXPECT_EQ(lead.target_z, 16640);
    const SteeredCraft& hunter = g->craft.hunter_craft;
    EXPECT_EQ(hunter.heading, 0);
    EXPECT_EQ(hunter.x_fixed, uint32_t{21504} << 16);
    EXPECT_EQ(hunter.altitude, 600);
    EXPECT_EQ(hunter.z_fixed, uint32_t{16384} << 16);
}

// The bearing to the target against the heading: a target dead astern (−128 as a signed byte)
// turns the craft by −1; one just off the nose either side turns it toward that side; one on the
// nose leaves heading and last turn alone.
TEST(SteeredCraft, LeadCraftTurnsByOneTowardItsTarget) {
    const struct {
        uint8_t heading;
        int16_t target_dx;  // from the craft
        int16_t target_dz;
        uint8_t heading_after;
        int8_t turn_after;
    } cases[] = {
        {0, -1000, 0, 255, -1},    // behind: a − heading = 128, −128 as a signed byte
        {64, 0, -1000, 63, -1},    // behind, heading north
        {0, 1000, 1000, 1, 1},     // 32 to the left
        {64, 1000, 1000, 63, -1},  // 32 to the right
        {0, 1000, 0, 0, 7},        // dead ahead: no turn, the last turn stays
    };
    for (const auto& c : cases) {
        auto g = lead_at(16384, 600, 16384);
        LeadCraft& craft = g->craft.lead_craft;
        craft.heading = c.heading;
        craft.turn_step = 7;
        craft.target_x = static_cast<uint16_t>(16384 + c.target_dx);
        craft.target_z = static_cast<uint16_t>(16384 + c.target_dz);
        craft.target_altitude = 600;
        world::lead_craft_step(*g, mission1_lists.object_list);
        EXPECT_EQ(craft.heading, c.heading_after) << int{c.heading};
        EXPECT_EQ(craft.turn_step, c.turn_after) << int{c.heading};
        EXPECT_EQ(record_of(*g, mission1_lists, 0).facing(), c.heading_after);
    }
}

// speed × cos shifted left by 4 into the 32-bit position: 80 makes about 5 units a frame, 200
// about 12.5; the record takes the integer parts and the height.
TEST(SteeredCraft, LeadCraftAdvancesAndCarriesItsRecord) {
    for (const uint16_t speed : {80, 200}) {
        auto g = lead_at(16384, 600, 16384);
        LeadCraft& c = g->craft.lead_craft;
        c.speed = speed;
        c.heading = 0;
        c.target_x = 20000;  // dead ahead and level
        c.target_z = 16384;
        c.target_altitude = 600;
        for (int frame = 0; frame < 10; ++frame) {
            world::lead_craft_step(*g, mission1_lists.object_list);
        }
        // Ten steps of cos 0 (255) x speed x 16 from 16384 x 65536 = 1,073,741,824: 326,400 a
        // step at 80, 816,000 at 200.
        EXPECT_EQ(c.x_fixed, speed == 80 ? 1077005824u : 1081901824u);
        EXPECT_EQ(c.z_fixed, 1073741824u);
        const auto r = record_of(*g, mission1_lists, 0);
        EXPECT_EQ(r.x(), static_cast<int16_t>(c.x_fixed >> 16));
        EXPECT_EQ(r.x(), speed == 80 ? 16433 : 16508);
        EXPECT_EQ(r.y(), 600);
        EXPECT_EQ(r.z(), 16384);
    }
}

// Above its target the lead craft descends, but not from under 150; below it, it climbs, but not
// from over 3100. Level, it stays.
TEST(SteeredCraft, LeadCraftHeightGuards) {
    const struct {
        int16_t altitude;
        int16_t target_altitude;
        int16_t after_one;
        int16_t after_two;
    } cases[] = {
        {150, 0, 149, 149},       {151, 0, 150, 149},   {3100, 3400, 3101, 3101},
        {3099, 3400, 3100, 3101}, {600, 600, 600, 600}, {600, 350, 599, 598},
    };
    for (const auto& c : cases) {
        auto g = lead_at(16384, c.altitude, 16384);
        LeadCraft& craft = g->craft.lead_craft;
        craft.target_x = 16384;
        craft.target_z = 20000;
        craft.target_altitude = c.target_altitude;
        world::lead_craft_step(*g, mission1_lists.object_list);
        EXPECT_EQ(craft.altitude, c.after_one) << c.altitude;
        world::lead_craft_step(*g, mission1_lists.object_list);
        EXPECT_EQ(craft.altitude, c.after_two) << c.altitude;
        EXPECT_EQ(record_of(*g, mission1_lists, 0).y(), c.after_two);
    }
}

TEST(SteeredCraft, DestroyedLeadCraftStops) {
    auto g = lead_at(16384, 600, 16384);
    const auto r = record_of(*g, mission1_lists, 0);
    r.set_strength(0);
    const LeadCraft before = g->craft.lead_craft;
    const int16_t x = r.x();
    world::lead_craft_step(*g, mission1_lists.object_list);
    EXPECT_EQ(g->craft.lead_craft.x_fixed, before.x_fixed);
    EXPECT_EQ(g->craft.lead_craft.heading, before.heading);
    EXPECT_EQ(g->craft.lead_craft.altitude, before.altitude);
    EXPECT_EQ(r.x(), x);
}

// The hunter turns by 2 and flies 250 with a shift of 3 (about 7.8 a frame) into the probe.
TEST(SteeredCraft, HunterTurnsByTwoAndFliesAtTheHelicopter) {
    auto g = std::make_unique<Game>();  // hunter 5120 east of the helicopter, heading east
    world::hunter_craft_step(*g);
    const SteeredCraft& c = g->craft.hunter_craft;
    EXPECT_EQ(c.heading, 254);
    EXPECT_EQ(c.turn_step, -2);
    const auto probe = record_of(*g, mission5_lists, 1);
    EXPECT_EQ(probe.facing(), 254);
    // Heading 254: cos 255 and sin -13 (255 sin -2.8 degrees is -12.5), times 250 x 8: x moves
    // on 510,000 from 21504 x 65536 = 1,409,286,144, z back 26,000 from 1,073,741,824.
    EXPECT_EQ(c.x_fixed, 1409796144u);
    EXPECT_EQ(c.z_fixed, 1073715824u);
    EXPECT_EQ(probe.x(), 21511);
    EXPECT_EQ(probe.z(), 16383);
    EXPECT_EQ(probe.y(), 599);  // above the helicopter on the ground: down by 1
}

// The hunter's guards are the reverse of the lead craft's: at 3101 above the helicopter it does
// not descend, at 149 below it does not climb; at 149 above it it still dives.
TEST(SteeredCraft, HunterHeightGuardsAreReversed) {
    const struct {
        int16_t altitude;
        int16_t heli_altitude;
        int16_t after;
    } cases[] = {
        {3101, 0, 3101}, {3100, 0, 3099}, {149, 500, 149},
        {150, 500, 151}, {149, 0, 148},   {3101, 3300, 3102},
    };
    for (const auto& c : cases) {
        auto g = std::make_unique<Game>();
        g->craft.hunter_craft.altitude = c.altitude;
        g->heli.altitude = c.heli_altitude;
        world::hunter_craft_step(*g);
        EXPECT_EQ(g->craft.hunter_craft.altitude, c.after) << c.altitude;
        EXPECT_EQ(record_of(*g, mission5_lists, 1).y(), c.after);
    }
}

// With the probe destroyed the mission is decided: the colours come back, the compass is right,
// nothing moves.
TEST(SteeredCraft, DestroyedProbeFinishesMissionFive) {
    auto g = std::make_unique<Game>();
    record_of(*g, mission5_lists, 1).set_strength(0);
    g->mission.saved_sky_colour = 7;
    g->mission.saved_ground_colour = 6;
    g->roles.sky = 3;
    g->roles.ground = 5;
    g->mission.compass_error = 9;
    const SteeredCraft before = g->craft.hunter_craft;
    world::hunter_craft_step(*g);
    EXPECT_EQ(g->state.mission_finished, 1);
    EXPECT_EQ(g->state.mission_success, 0);
    EXPECT_EQ(g->roles.sky, 7);
    EXPECT_EQ(g->roles.ground, 6);
    EXPECT_EQ(g->mission.compass_error, 0);
    EXPECT_EQ(g->craft.hunter_craft.x_fixed, before.x_fixed);
    EXPECT_EQ(g->craft.hunter_craft.heading, before.heading);
}

// Twelve distinct ships among records 5..20, in the order the generator names them (a draw's low
// four bits), a ship already chosen drawn again; the same twelve from the same state.
TEST(HostileShips, TwelveDistinctShipsReproducibleFromTheSameState) {
    const struct {
        std::array<uint8_t, 5> state;
        std::array<uint16_t, 12> ships;
        std::array<uint8_t, 5> after;
    } cases[] = {
        // From the load state: 0001h .. 4F78h give 1, 2, 3, 4, 6, A, 0, 8, 3, 4, F, 8 and leave
        // 78 4F 34 23 18; then t = 78h + 23h + 1 = 9Ch, n = 9Ch + 18h = B4h: 4; t = B4h + 34h +
        // 1 = E9h, n = E9h + 23h = 10Ch, its carry dropped: C; t = 0Ch + 4Fh + 1 = 5Ch, n = 5Ch +
        // 34h = 90h: 0; t = 90h + 78h + 1 = 109h carries, n = 09h + 4Fh + 1 = 59h: 9; t = 59h +
        // B4h + 1 = 10Eh carries, n = 0Eh + 78h + 1 = 87h: 7. Seventeen draws.
        {{0, 0, 0, 0, 0},
         {6, 7, 8, 9, 11, 15, 5, 13, 20, 17, 14, 12},
         {0x87, 0x59, 0x90, 0x0C, 0xB4}},
        // t = 05h + 80h + 1 = 86h, n = 86h + 20h = A6h: 05A6h, then A627h, 2728h, 282Eh, 2EDAh,
        // DAA9h, A9F9h (9 again, the ship just chosen), F951h, 515Bh, 5BE0h, E084h, 84CFh, CF7Dh.
        {{0x05, 0, 0, 0x80, 0x20},
         {11, 12, 13, 19, 15, 14, 6, 16, 5, 9, 20, 18},
         {0x7D, 0xCF, 0x84, 0xE0, 0x5B}},
    };
    for (const auto& c : cases) {
        auto a = std::make_unique<Game>();
        auto b = std::make_unique<Game>();
        a->random.rng_state = c.state;
        b->random.rng_state = c.state;
        world::choose_enemy_ships(*a);
        world::choose_enemy_ships(*b);
        EXPECT_EQ(a->random.rng_state, c.after);

        const world::ShooterList<uint16_t> list_a(world::world_block(*a),
                                                  mission3_lists.shooter_list);
        const world::ShooterList<uint16_t> list_b(world::world_block(*b),
                                                  mission3_lists.shooter_list);
        for (uint16_t k = 0; k < mission3_hostile_ship_count; ++k) {
            EXPECT_EQ(list_a.entry(k), mission3_lists.object_record(c.ships[k])) << k;
            EXPECT_EQ(list_b.entry(k), list_a.entry(k));
        }
        EXPECT_EQ(list_a.count(), 12u);  // the end word after them is untouched
    }
}

// After a frame in which the object pass drew nothing, the waterspout and the four bolts land
// within −1023..+1024 of the helicopter, x drawn before z for each; while something is in view or
// the mission is decided they stay. In every call each bolt shows (range 14500) on a draw of at
// most 0xC00.
TEST(Storm, ScattersAroundTheHelicopterAfterAnEmptyFrame) {
    // From the load state the draws are 0001h, 0102h, 0203h, 0304h, 0406h, 060Ah, 0A10h, 1018h,
    // 1823h, 2334h for the five records, x = 0100h − 1023 + (r AND 7FFh) = FD01h + (r AND 7FFh)
    // and z = 7F00h − 1023 + (r AND 7FFh) = 7B01h + (r AND 7FFh); then 344Fh, 4F78h, 78B4h and
    // B40Ch for the bolts, all past 0C00h.
    const uint16_t scattered[5][2] = {
        {0xFD02, 0x7C03}, {0xFF04, 0x7E05}, {0x0107, 0x810B}, {0xFF11, 0x7B19}, {0xFD24, 0x7E35},
    };
    // From 05 00 00 F0 10 only the bolts draw: t = 05h + F0h + 1 = F6h, n = F6h + 10h = 106h,
    // its carry dropped: 0506h shows; t = 06h + 0 + 1 = 7, n = 7 + F0h = F7h: 06F7h shows;
    // t = F7h + 1 = F8h: F7F8h does not; t = F8h + 05h + 1 = FEh: F8FEh does not.
    const struct {
        uint8_t objects_seen;
        uint8_t mission_finished;
        std::array<uint8_t, 5> state;
        bool scatters;
        std::array<uint16_t, 4> bolt_ranges;
        std::array<uint8_t, 5> after;
    } cases[] = {
        {0, 0, {0, 0, 0, 0, 0}, true, {0, 0, 0, 0}, {0x0C, 0xB4, 0x78, 0x4F, 0x34}},
        {1, 0, {5, 0, 0, 0xF0, 0x10}, false, {14500, 14500, 0, 0}, {0xFE, 0xF8, 0xF7, 6, 5}},
        {0, 1, {5, 0, 0, 0xF0, 0x10}, false, {14500, 14500, 0, 0}, {0xFE, 0xF8, 0xF7, 6, 5}},
    };
    for (const auto& c : cases) {
        auto g = std::make_unique<Game>();
        g->mission.object_list = mission5_lists.object_list;
        g->heli.heli_x = 0x0100;  // the scatter wraps below 0
        g->heli.heli_z = 0x7F00;
        g->objects.objects_seen = c.objects_seen;
        g->state.mission_finished = c.mission_finished;
        g->random.rng_state = c.state;
        world::storm_step(*g);
        for (uint16_t k = 3; k < 8; ++k) {
            const auto r = record_of(*g, mission5_lists, k);
            const auto stored = world::WorldObject<const uint16_t>(
                world::ConstWords(world_data_at_load), mission5_lists.object_record(k), false);
            EXPECT_EQ(static_cast<uint16_t>(r.x()),
                      c.scatters ? scattered[k - 3][0] : static_cast<uint16_t>(stored.x()))
                << k;
            EXPECT_EQ(static_cast<uint16_t>(r.z()),
                      c.scatters ? scattered[k - 3][1] : static_cast<uint16_t>(stored.z()))
                << k;
        }
        EXPECT_EQ(record_of(*g, mission5_lists, 3).range(), 15500);  // the waterspout stays
        for (uint16_t k = 4; k < 8; ++k) {
            EXPECT_EQ(record_of(*g, mission5_lists, k).range(), c.bolt_ranges[k - 4u]) << k;
        }
        EXPECT_EQ(g->random.rng_state, c.after);
    }
}

// A bolt shows on a draw of exactly 0xC00 and not on 0xC01.
TEST(Storm, BoltChanceBoundary) {
    // With something in view the first draw of a call is the first bolt's.
    for (const auto& [value, range] : {std::pair{0x0C00, 14500}, std::pair{0x0C01, 0}}) {
        auto g = std::make_unique<Game>();
        g->mission.object_list = mission5_lists.object_list;
        g->objects.objects_seen = 1;
        // t = s0 + s3 + 1, new byte = (t & 0xFF) + s4 (+ carry): with s0 = 0x0C and s3 = 0 the
        // high byte is 0x0C and the low byte 0x0D + s4.
        g->random.rng_state = {0x0C, 0, 0, 0, static_cast<uint8_t>((value & 0xFF) - 0x0D)};
        auto probe = std::make_unique<Game>();
        probe->random = g->random;
        ASSERT_EQ(shell::rng_next(*probe), value);
        world::storm_step(*g);
        EXPECT_EQ(record_of(*g, mission5_lists, 4).range(), range);
    }
}
