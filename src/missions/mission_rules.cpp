// The rules each mission runs every frame, and what a destroyed object means to it.
#include "missions/mission_rules.hpp"

#include <algorithm>
#include <array>

#include "cockpit/gauges.hpp"
#include "data/base_table.hpp"
#include "data/world_layout.hpp"
#include "math/vector_length.hpp"
#include "missions/distance_to_fire.hpp"
#include "shell/frame_clock.hpp"
#include "shell/game.hpp"
#include "shell/random.hpp"
#include "world/ground_list.hpp"
#include "world/object_list.hpp"
#include "world/shooter_list.hpp"
#include "world/steered_craft.hpp"
#include "world/storm.hpp"
#include "world/world_block.hpp"

namespace missions {

namespace {

using world::ObjectList;
using world::WorldObject;

constexpr uint16_t cga_mode = 4;
constexpr uint16_t world_centre = 0x4000;

uint16_t adapter_colour(const Game& g, uint16_t cga, uint16_t ega) {
    return g.state.video_mode == cga_mode ? cga : ega;
}

int16_t difference(uint16_t a, uint16_t b) {
    return static_cast<int16_t>(static_cast<uint16_t>(a - b));
}

uint16_t length_of(Game& g, int16_t dx, int16_t dy, int16_t dz) {
    g.vector.vec_x = dx;
    g.vector.vec_y = dy;
    g.vector.vec_z = dz;
    return static_cast<uint16_t>(math::vector_length(g));
}

// The distance over the ground from the helicopter to (x, z).
uint16_t ground_distance(Game& g, uint16_t x, uint16_t z) {
    return length_of(g, difference(x, g.heli.heli_x), 0, difference(z, g.heli.heli_z));
}

// True when some base lies less than `reach` from the helicopter over the ground.
bool near_a_base(Game& g, uint16_t reach) {
    return std::any_of(base_table.begin(), base_table.end(),
                       [&](const BasePosition& b) { return ground_distance(g, b.x, b.z) < reach; });
}

ObjectList<uint16_t> active_objects(Game& g) {
    return ObjectList<uint16_t>(world::world_block(g), g.mission.object_list);
}

WorldObject<uint16_t> stored_record(Game& g, const MissionLists& m, uint16_t stored) {
    return ObjectList<uint16_t>(world::world_block(g), m.object_list)
        .record(m.object_record(stored));
}

void plot_blip(Game& g, const WorldObject<uint16_t>& r) {
    cockpit::plot_radar_blip(g, static_cast<uint16_t>(r.x()), r.y(), static_cast<uint16_t>(r.z()),
                             r.strength());
}

void aim_lead_craft_at_helicopter(Game& g) {
    LeadCraft& c = g.craft.lead_craft;
    c.target_x = g.heli.heli_x;
    c.target_altitude = g.heli.altitude;
    c.target_z = g.heli.heli_z;
}

// --- Mission 1, RENEGADE -------------------------------------------------------------------

constexpr uint8_t renegade_hunts = 5;
// The renegade destroys a base once it is this close to the middle of its pad.
constexpr uint16_t base_strike_reach = 512;
// Its circuit after each base: north-west, south-west, south-east, north-east; home stays home.
constexpr std::array<uint8_t, 5> next_base{0, 3, 1, 4, 2};

uint16_t renegade_distance(Game& g, uint16_t x, int16_t altitude, uint16_t z) {
    const LeadCraft& c = g.craft.lead_craft;
    return length_of(g, difference(whole_units(c.x_fixed), x),
                     difference(static_cast<uint16_t>(c.altitude), static_cast<uint16_t>(altitude)),
                     difference(whole_units(c.z_fixed), z));
}

void destroy_base(Game& g, uint8_t base) {
    MissionState& m = g.mission;
    m.base_destroyed[base] = 1;
    m.bases_left = static_cast<uint8_t>(m.bases_left - 1);
    // The pad of base k is the k-th record of the ground list.
    const world::GroundList<uint16_t> pads(world::world_block(g), m.ground_list);
    auto pad = pads.chain().begin();
    for (uint8_t k = 0; k < base && !(pad == world::ListEnd{}); ++k) {
        ++pad;
    }
    (*pad).set_range(0);
}

void renegade_rules(Game& g) {
    MissionState& m = g.mission;
    LeadCraft& c = g.craft.lead_craft;
    world::lead_craft_step(g, m.object_list);
    const ObjectList<uint16_t> list = active_objects(g);
    if (list.record(list.first_object()).strength() == 0) {
        g.state.mission_finished = 1;
        if (m.bases_left >= 3) {
            g.state.mission_success = 1;
        }
        return;
    }
    if (m.renegade_route >= renegade_hunts) {  // 5: it hunts; no route lies beyond
        aim_lead_craft_at_helicopter(g);
        return;
    }
    // The helicopter in range draws the renegade off its route, but only while it stays there.
    const auto to_helicopter =
        static_cast<int16_t>(renegade_distance(g, g.heli.heli_x, g.heli.altitude, g.heli.heli_z));
    if (to_helicopter <= static_cast<int16_t>(g.state.threat_range)) {
        aim_lead_craft_at_helicopter(g);
        return;
    }
    const BasePosition& base = base_table[m.renegade_route];
    c.target_x = base.x;
    c.target_altitude = 0;
    c.target_z = base.z;
    if (renegade_distance(g, base.x, 0, base.z) > base_strike_reach) {
        return;
    }
    destroy_base(g, m.renegade_route);
    const uint8_t next = next_base[m.renegade_route];
    if (m.base_destroyed[next] == 0) {
        m.renegade_route = next;
    } else {
        // With the next base gone it makes for home, and with home gone it hunts for good.
        m.renegade_route = m.base_destroyed[0] == 0 ? 0 : renegade_hunts;
    }
}

// --- Mission 2, P.O.W. RESCUE --------------------------------------------------------------

// Prisoners reach the helicopter inside the fence only; through a breach from farther out.
constexpr uint16_t boarding_reach = 512;
constexpr uint16_t breached_reach = 768;
constexpr uint8_t pows_for_success = 18;

void bring_reinforcements(Game& g) {
    const MissionLists& m2 = mission2_lists;
    stored_record(g, m2, mission2_last_hut_record)
        .set_next(m2.object_record(mission2_first_reinforcement_record));
    // The first end word gives way to the last hut, so the list runs on through R1..R5.
    world::world_block(g).write(mission2_first_shooter_end,
                                m2.object_record(mission2_last_hut_record));
    world::lead_craft_step(g, g.mission.object_list);
}

void pow_rescue_rules(Game& g) {
    MissionState& m = g.mission;
    if (g.state.frame_count >= m.reinforcement_frame) {
        bring_reinforcements(g);
    }
    if (g.heli.altitude == 0) {
        const uint16_t d = ground_distance(g, m.pickup_x, m.pickup_z);
        if (d <= breached_reach && (d < boarding_reach || m.camp_breached == 1)) {
            // Close to the pad nearly every frame brings one aboard; farther out boarding slows
            // and some are lost on the way.
            const auto r = static_cast<uint16_t>(shell::rng_next(g) & 0x3FF);
            const bool waiting = m.pows_loaded + m.pows_killed < m.pow_total;
            if (r >= d && waiting) {
                m.pows_loaded = static_cast<uint8_t>(m.pows_loaded + 1);
            } else if (r <= d / 16 && waiting) {
                m.pows_killed = static_cast<uint8_t>(m.pows_killed + 1);
            }
        }
    }
    if (m.pows_loaded + m.pows_killed >= m.pow_total) {
        g.state.mission_finished = 1;
        if (m.pows_loaded >= pows_for_success) {
            g.state.mission_success = 1;
        }
    }
}

bool in_stored_range(const MissionLists& m, uint16_t record, uint16_t first, uint16_t count) {
    for (uint16_t k = first; k < first + count; ++k) {
        if (record == m.object_record(k)) {
            return true;
        }
    }
    return false;
}

constexpr uint16_t first_fence_record = 4;
constexpr uint16_t fence_records = 8;
constexpr uint16_t first_prisoners_hut = 16;

void pow_rescue_destruction(Game& g, uint16_t record) {
    MissionState& m = g.mission;
    const MissionLists& m2 = mission2_lists;
    if (in_stored_range(m2, record, first_fence_record, fence_records)) {
        m.camp_breached = 1;
    } else if (in_stored_range(m2, record, first_prisoners_hut, 2)) {
        // Half of the prisoners still waiting die with their hut, the odd one survives.
        const int waiting = m.pow_total - m.pows_loaded - m.pows_killed;
        m.pows_killed = static_cast<uint8_t>(m.pows_killed + std::max(waiting, 0) / 2);
    }
}

// --- Mission 3, GULF OF TERROR -------------------------------------------------------------

constexpr uint16_t deck_height = 32;
constexpr uint16_t deck_reach = 256;

void gulf_rules(Game& g) {
    MissionState& m = g.mission;
    // The ships open fire at a range that changes from frame to frame.
    g.state.threat_range_base = static_cast<uint16_t>(shell::rng_next(g) & 0x3FF);
    g.roles.ground = adapter_colour(g, 7, 1);
    if (g.heli.altitude <= deck_height && near_a_base(g, deck_reach)) {
        g.roles.ground = adapter_colour(g, 0, 8);  // over a carrier's deck
    }
    cockpit::clear_radar(g);
    const ObjectList<uint16_t> list = active_objects(g);
    for (const WorldObject<uint16_t> r : list.chain()) {
        if (r.has_status()) {
            plot_blip(g, r);
        }
    }
    if (static_cast<int8_t>(m.hostile_ships_left) <= 0) {
        g.state.mission_finished = 1;
        if (static_cast<int8_t>(m.allied_ships_left) >= 4) {
            g.state.mission_success = 1;
        }
    }
}

bool is_hostile(Game& g, uint16_t record) {
    const world::ShooterList<uint16_t> hostile(world::world_block(g), mission3_lists.shooter_list);
    for (uint16_t k = 0; k < mission3_hostile_ship_count; ++k) {
        if (hostile.entry(k) == record) {
            return true;
        }
    }
    return false;
}

void gulf_destruction(Game& g, uint16_t record) {
    MissionState& m = g.mission;
    m.ships_left = static_cast<uint8_t>(m.ships_left - 1);
    if (is_hostile(g, record)) {
        m.hostile_ships_left = static_cast<uint8_t>(m.hostile_ships_left - 1);
    } else {
        // An allied ship or a carrier: the mission can no longer be a success.
        m.allied_ships_left = static_cast<uint8_t>(m.allied_ships_left - 1);
        m.allied_hit = 1;
    }
}

// --- Mission 4, OIL BLAZE ------------------------------------------------------------------

constexpr uint16_t mission4_derrick_record = 4;
constexpr uint16_t mission4_guard_records = 4;
constexpr uint16_t well_deadline = 2000;
constexpr uint16_t outside_temperature = 80;
// The blast reaches this far.
constexpr int32_t blast_reach = 2048;

void oil_blaze_rules(Game& g) {
    MissionState& m = g.mission;
    const uint16_t d = distance_to_fire(g);
    m.temperature = static_cast<uint16_t>(std::max<int32_t>(0, int32_t{m.fire_intensity} - d) +
                                          outside_temperature);
    cockpit::show_temperature(g);
    if (m.fire_intensity <= 0) {
        if (m.enemy_units_left == 0) {
            g.state.mission_finished = 1;
            g.state.mission_success = 1;
        }
        return;
    }
    const bool derrick_down =
        stored_record(g, mission4_lists, mission4_derrick_record).strength() == 0;
    if (g.state.frame_count <= well_deadline && !derrick_down) {
        return;
    }
    // The well explodes. The count starts again, so a fire still burning explodes again later.
    g.state.mission_finished = 1;
    g.state.frame_count = 0;
    const int32_t damage = std::max<int32_t>(0, blast_reach - d);
    const int32_t hull = g.failures.hull_points - damage;
    if (hull < 0) {
        g.failures.hull_points = 0;
        g.state.heli_destroyed = 1;
    } else {
        g.failures.hull_points = static_cast<int16_t>(hull);
    }
}

void oil_blaze_destruction(Game& g, uint16_t record) {
    if (in_stored_range(mission4_lists, record, 0, mission4_guard_records)) {
        g.mission.enemy_units_left = static_cast<uint8_t>(g.mission.enemy_units_left - 1);
    }
}

// --- Mission 5, BERMUDA TRIANGLE -----------------------------------------------------------

constexpr uint16_t island_height = 96;
constexpr uint16_t island_reach = 768;
constexpr uint16_t calm_reach = 1200;   // around the home base everything works
constexpr uint16_t storm_reach = 2500;  // inside it the storm rages, beyond it the craft hunt
constexpr uint16_t beacon_drift_chance = 0x200;
constexpr uint16_t flash_chance = 0x1800;
constexpr uint16_t beacon_drift = 13;
constexpr uint16_t radio_channels = 100;

void flash_colours(Game& g) {
    g.roles.sky = static_cast<uint16_t>(shell::rng_next(g) & 7);
    g.roles.ground = static_cast<uint16_t>(shell::read_hundredths(g) & 7);
}

void triangle_rules(Game& g) {
    MissionState& m = g.mission;
    g.roles.ground = adapter_colour(g, 7, 1);
    if (g.heli.altitude <= island_height && near_a_base(g, island_reach)) {
        g.roles.ground = adapter_colour(g, 2, 6);  // an island
    }
    if (g.state.mission_finished != 0) {
        return;
    }
    cockpit::clear_radar(g);
    plot_blip(g, stored_record(g, mission5_lists, 1));
    plot_blip(g, stored_record(g, mission5_lists, 0));
    const uint16_t d0 = ground_distance(g, world_centre, world_centre);
    if (d0 <= calm_reach) {
        g.roles.sky = m.saved_sky_colour;
        g.roles.ground = m.saved_ground_colour;
        return;
    }
    if (shell::rng_next(g) <= beacon_drift_chance) {
        // The base beacon drifts off the tuned frequency and the compass goes wrong.
        NavigationState& n = g.navigation;
        n.base_beacon_frequency = static_cast<uint16_t>(n.base_beacon_frequency + beacon_drift);
        if (n.base_beacon_frequency >= radio_channels) {
            n.base_beacon_frequency = 0;
        }
        g.failures.beacon_lamp() = 0;
        m.compass_error = static_cast<uint16_t>(shell::rng_next(g) & 15);
        flash_colours(g);
    }
    if (d0 <= storm_reach) {
        world::storm_step(g);
        return;
    }
    if (shell::rng_next(g) <= flash_chance) {
        flash_colours(g);
    }
    aim_lead_craft_at_helicopter(g);
    world::lead_craft_step(g, m.object_list);
    world::hunter_craft_step(g);
}

// --- Mission 6, ANTARCTIC RESCUE -----------------------------------------------------------

constexpr uint16_t rescue_reach = 256;
constexpr int16_t antarctic_ceiling = 400;
constexpr uint16_t rescue_drift_chance = 0x200;
constexpr uint16_t drift_mask = 0x7FF;

void antarctic_rules(Game& g) {
    MissionState& m = g.mission;
    NavigationState& n = g.navigation;
    m.compass_error = 0;
    if (g.heli.altitude == 0 &&
        ground_distance(g, n.rescue_beacon_x, n.rescue_beacon_z) <= rescue_reach) {
        g.state.mission_success = 1;
        g.state.mission_finished = 1;
    }
    if (shell::rng_next(g) <= rescue_drift_chance) {
        // The camp's radio wanders off its frequency; the compass twitches for this frame.
        n.rescue_beacon_frequency = static_cast<uint16_t>(n.rescue_beacon_frequency + 1);
        if (n.rescue_beacon_frequency >= radio_channels) {
            n.rescue_beacon_frequency = 0;
        }
        g.failures.beacon_lamp() = 0;
        m.compass_error = static_cast<uint16_t>(shell::rng_next(g) & 3);
    }
    if (g.heli.altitude > antarctic_ceiling) {
        g.heli.altitude = antarctic_ceiling;
    }
    cockpit::update_beacon_lamp(g);
    // With nothing in view the ice mountain and the clouds jump about together; once anything
    // of the list is in sight they stay.
    if (g.objects.objects_seen == 0) {
        const auto a = static_cast<uint16_t>(g.heli.heli_x + (shell::rng_next(g) & drift_mask));
        const auto b = static_cast<uint16_t>(g.heli.heli_z + (shell::rng_next(g) & drift_mask));
        for (uint16_t k = 0; k < mission6_drifting_records; ++k) {
            const WorldObject<uint16_t> r = stored_record(
                g, mission6_lists, static_cast<uint16_t>(mission6_first_drifting_record + k));
            r.set_x(static_cast<int16_t>(static_cast<uint16_t>(r.x()) + a));
            r.set_z(static_cast<int16_t>(static_cast<uint16_t>(r.z()) + b));
        }
    }
}

using Rules = void (*)(Game&);
constexpr std::array<Rules, 6> rules{renegade_rules,  pow_rescue_rules, gulf_rules,
                                     oil_blaze_rules, triangle_rules,   antarctic_rules};

}  // namespace

void mission_rules(Game& g) {
    const uint8_t n = g.state.mission_number;
    if (n >= 1 && n <= rules.size()) {
        rules[n - 1u](g);
    }
}

void destruction_rule(Game& g, uint16_t record) {
    switch (g.state.mission_number) {
        case 2:
            pow_rescue_destruction(g, record);
            break;
        case 3:
            gulf_destruction(g, record);
            break;
        case 4:
            oil_blaze_destruction(g, record);
            break;
        default:
            break;  // missions 1, 5 and 6 count nothing
    }
}

}  // namespace missions
