// The missions' set-up: the catalogue row and the placements of the chosen mission.
#include "missions/mission_setup.hpp"

#include <array>
#include <bit>

#include "data/base_table.hpp"
#include "data/world_layout.hpp"
#include "math/vector_length.hpp"
#include "shell/frame_clock.hpp"
#include "shell/game.hpp"
#include "shell/random.hpp"
#include "world/enemy_ships.hpp"
#include "world/object_list.hpp"
#include "world/world_block.hpp"

namespace missions {

namespace {

constexpr uint16_t world_centre = 0x4000;
// The eye stands this high over the pad before the flight.
constexpr int16_t eye_height = 6;

// What every set-up writes, one row per mission. The colours are the CGA's and the EGA's.
struct CatalogueRow {
    uint16_t temperature;
    int16_t wind_speed_max;
    uint16_t threat_range_base;
    uint16_t sky_cga;
    uint16_t sky_ega;
    uint16_t ground_cga;
    uint16_t ground_ega;
};

constexpr std::array<CatalogueRow, 6> catalogue{{
    {71, 8, 1400, 1, 11, 2, 2},  // RENEGADE
    {86, 6, 1000, 1, 11, 2, 2},  // P.O.W. RESCUE
    {86, 12, 1400, 1, 7, 0, 8},  // GULF OF TERROR: deck grey below until the rules paint the sea
    {80, 8, 800, 1, 11, 2, 6},   // OIL BLAZE: desert
    {79, 24, 1200, 1, 7, 2, 6},  // BERMUDA TRIANGLE
    {7, 55, 0, 5, 7, 3, 15},     // ANTARCTIC RESCUE: snow
}};

constexpr uint16_t cga_mode = 4;
// The radio tunes 0..99: a beacon on 100 is never heard.
constexpr uint16_t untunable_frequency = 100;

void write_catalogue_row(Game& g, const CatalogueRow& row) {
    g.mission.temperature = row.temperature;
    g.state.wind_speed_max = row.wind_speed_max;
    g.state.threat_range_base = row.threat_range_base;
    const bool cga = g.state.video_mode == cga_mode;
    g.roles.sky = cga ? row.sky_cga : row.sky_ega;
    g.roles.ground = cga ? row.ground_cga : row.ground_ega;
}

// The beacon at the home base gets a frequency from the clock. The clock's hundredths never
// read 100, the one frequency that cannot be tuned, but a reading of 100 would be taken again.
void tune_base_beacon(Game& g) {
    uint16_t f = shell::read_hundredths(g);
    while (f == untunable_frequency) {
        g.pc.wait_for_tick();
        f = shell::read_hundredths(g);
    }
    g.navigation.base_beacon_frequency = f;
}

// The rescue beacon must be told from the base's: the clock is read until it gives another
// frequency. The hundredths move on with every tick, so this waits one clock step at most.
void tune_rescue_beacon(Game& g) {
    uint16_t f = shell::read_hundredths(g);
    while (f == untunable_frequency || f == g.navigation.base_beacon_frequency) {
        g.pc.wait_for_tick();
        f = shell::read_hundredths(g);
    }
    g.navigation.rescue_beacon_frequency = f;
}

world::ObjectList<uint16_t> object_list(Game& g, const MissionLists& m) {
    return world::ObjectList<uint16_t>(world::world_block(g), m.object_list);
}

void displace(const world::WorldObject<uint16_t>& r, uint16_t x, uint16_t z) {
    r.set_x(static_cast<int16_t>(static_cast<uint16_t>(r.x()) + x));
    r.set_z(static_cast<int16_t>(static_cast<uint16_t>(r.z()) + z));
}

void setup_renegade(Game& g) {
    MissionState& m = g.mission;
    m.bases_left = 5;
    LeadCraft& c = g.craft.lead_craft;
    c.x_fixed = with_whole_units(c.x_fixed, ring_position(g, RingSide::plus_when_odd));
    c.z_fixed = with_whole_units(c.z_fixed, ring_position(g, RingSide::plus_when_even));
    m.renegade_route = static_cast<uint8_t>(shell::rng_next(g) & 3);
    c.target_x = base_table[m.renegade_route].x;
    c.target_altitude = 0;
    c.target_z = base_table[m.renegade_route].z;
    c.speed = renegade_speed(shell::read_hundredths(g));
}

void setup_pow_rescue(Game& g) {
    MissionState& m = g.mission;
    m.pow_total = 24;
    m.pows_loaded = 0;
    m.pows_killed = 0;
    m.camp_breached = 0;
    m.reinforcement_frame = 1500;
    // The jet waits at the western base until the reinforcements come, its record parked at the
    // world origin; then it makes for the camp.
    LeadCraft& c = g.craft.lead_craft;
    c.x_fixed = with_whole_units(c.x_fixed, 0x2C00);
    c.altitude = 1500;
    c.z_fixed = with_whole_units(c.z_fixed, 0x4000);
    c.speed = 180;
    c.target_x = 0x4000;
    c.target_altitude = 350;
    c.target_z = 0x5100;
}

void setup_gulf(Game& g) {
    MissionState& m = g.mission;
    m.ships_left = 16;
    m.hostile_ships_left = 12;
    m.allied_ships_left = 4;
    world::choose_enemy_ships(g);
}

// True when one of the fire's records would stand so close to the home pad that the helicopter,
// waiting there to start, collides with it in its first frame: the eye is 6 above the pad and a
// live record collides within range / 64.
bool fire_blocks_the_pad(Game& g, uint16_t fire_x, uint16_t fire_z) {
    const world::ObjectList<uint16_t> list = object_list(g, mission4_lists);
    for (uint16_t k = 0; k < mission4_displaced_records; ++k) {
        const world::WorldObject<uint16_t> r = list.record(mission4_lists.object_record(k));
        g.vector.vec_x = static_cast<int16_t>(static_cast<uint16_t>(r.x()) + fire_x - world_centre);
        g.vector.vec_y = static_cast<int16_t>(r.y() - eye_height);
        g.vector.vec_z = static_cast<int16_t>(static_cast<uint16_t>(r.z()) + fire_z - world_centre);
        if (math::vector_length(g) <= (r.range() >> 6)) {
            return true;
        }
    }
    return false;
}

void setup_oil_blaze(Game& g) {
    MissionState& m = g.mission;
    m.enemy_units_left = 4;
    // The two readings are taken back to back, so they are usually the same: the fire then lies
    // on a diagonal through the centre. Two equal readings of 0 would put the derrick on the home
    // pad, two of 3 a guard: the helicopter would crash before it could lift off. Such readings
    // are taken again at the clock's next step, which is 5 or 6 hundredths on and clear.
    for (;;) {
        m.fire_x = fire_coordinate(shell::read_hundredths(g));
        m.fire_z = fire_coordinate(shell::read_hundredths(g));
        if (!fire_blocks_the_pad(g, m.fire_x, m.fire_z)) {
            break;
        }
        g.pc.wait_for_tick();
    }
    const world::ObjectList<uint16_t> list = object_list(g, mission4_lists);
    for (uint16_t k = 0; k < mission4_displaced_records; ++k) {
        displace(list.record(mission4_lists.object_record(k)), m.fire_x, m.fire_z);
    }
    m.fire_intensity = 255;
}

void setup_triangle(Game& g) {
    LeadCraft& c = g.craft.lead_craft;
    c.x_fixed = with_whole_units(c.x_fixed, ring_position(g, RingSide::plus_when_odd));
    c.z_fixed = with_whole_units(c.z_fixed, ring_position(g, RingSide::plus_when_even));
    c.speed = 200;
    // The Triangle's colour flashes always come back to these.
    g.mission.saved_sky_colour = g.roles.sky;
    g.mission.saved_ground_colour = g.roles.ground;
}

void setup_antarctic(Game& g) {
    g.state.wind_speed = 15;
    NavigationState& n = g.navigation;
    n.rescue_beacon_x = ring_position(g, RingSide::plus_when_odd);
    n.rescue_beacon_z = ring_position(g, RingSide::plus_when_odd);
    const world::ObjectList<uint16_t> list = object_list(g, mission6_lists);
    for (uint16_t k = 0; k < mission6_displaced_records; ++k) {
        displace(list.record(mission6_lists.object_record(
                     static_cast<uint16_t>(mission6_first_displaced_record + k))),
                 n.rescue_beacon_x, n.rescue_beacon_z);
    }
}

using Setup = void (*)(Game&);
constexpr std::array<Setup, 6> placements{setup_renegade,  setup_pow_rescue, setup_gulf,
                                          setup_oil_blaze, setup_triangle,   setup_antarctic};

constexpr uint8_t antarctic_rescue = 6;

}  // namespace

uint16_t ring_position(Game& g, RingSide side) {
    const uint16_t r = shell::rng_next(g);
    const auto d = static_cast<uint16_t>(0x1000 + (r & 0x3FF));
    const bool odd = (r & 1) != 0;
    const bool plus = side == RingSide::plus_when_odd ? odd : !odd;
    return static_cast<uint16_t>(plus ? world_centre + d : world_centre - d);
}

uint16_t renegade_speed(uint16_t hundredths) {
    auto s = static_cast<uint16_t>(hundredths + 40);
    while (s < 80) {
        s = static_cast<uint16_t>(s + 40);
    }
    return s;
}

uint16_t fire_coordinate(uint16_t hundredths) {
    // Readings up to 40 count double, so the fire lies 0..5120 from the centre line for them
    // and 2624..6336 for the others.
    const auto v = static_cast<uint16_t>(64 * (hundredths <= 40 ? 2 * hundredths : hundredths));
    const bool odd_bits = (std::popcount(hundredths) & 1) != 0;
    return static_cast<uint16_t>(odd_bits ? world_centre + v : world_centre - v);
}

void select_mission_lists(Game& g) {
    const uint8_t n = g.state.mission_number;
    if (n < 1 || n > mission_lists.size()) {
        return;
    }
    const MissionLists& lists = mission_lists[n - 1u];
    g.mission.object_list = lists.object_list;
    g.mission.ground_list = lists.ground_list;
    g.mission.shooter_list = lists.shooter_list;
}

void mission_setup(Game& g) {
    const uint8_t n = g.state.mission_number;
    if (n < 1 || n > placements.size()) {
        return;
    }
    select_mission_lists(g);
    write_catalogue_row(g, catalogue[n - 1u]);
    placements[n - 1u](g);
    tune_base_beacon(g);
    if (n == antarctic_rescue) {
        tune_rescue_beacon(g);
    }
}

}  // namespace missions
