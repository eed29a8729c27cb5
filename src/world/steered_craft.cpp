// The enemy craft that steer: the lead craft toward its target point, the hunter toward the
// helicopter.
#include "world/steered_craft.hpp"

#include "data/world_layout.hpp"
#include "math/trig.hpp"
#include "math/vector_angle.hpp"
#include "shell/game.hpp"
#include "world/object_list.hpp"
#include "world/world_block.hpp"

namespace world {

namespace {

constexpr int8_t lead_turn = 1;
constexpr int8_t hunter_turn = 2;
constexpr uint16_t hunter_speed = 250;
// The position gains speed × cos (or sin) shifted left by these: the lead craft moves speed /
// 4096 of a unit per unit of the table, the hunter twice as far for the same speed.
constexpr unsigned lead_shift = 4;
constexpr unsigned hunter_shift = 3;
// Neither craft flies lower than this or higher than that while it follows its target's height.
constexpr int16_t lowest_altitude = 150;
constexpr int16_t highest_altitude = 3100;

int16_t difference(uint16_t a, uint16_t b) {
    return static_cast<int16_t>(static_cast<uint16_t>(a - b));
}

// Turns the craft by `turn` toward the bearing of a point that lies (−dx, −dz) from it.
void turn_toward(SteeredCraft& c, int16_t dx, int16_t dz, int8_t turn) {
    const auto bearing = static_cast<uint8_t>(math::vector_angle(dx, dz) + 128);
    if (bearing == c.heading) {
        return;
    }
    const auto off = static_cast<int8_t>(static_cast<uint8_t>(bearing - c.heading));
    c.turn_step = off >= 0 ? turn : static_cast<int8_t>(-turn);
    c.heading = static_cast<uint8_t>(c.heading + c.turn_step);
}

// One frame's flight along the heading; the products wrap in 32 bits like the position.
void advance(SteeredCraft& c, uint16_t speed, unsigned shift) {
    const int32_t along_x = int32_t{math::cosine_of(c.heading)} * speed;
    const int32_t along_z = int32_t{math::sine_of(c.heading)} * speed;
    c.x_fixed += static_cast<uint32_t>(along_x) << shift;
    c.z_fixed += static_cast<uint32_t>(along_z) << shift;
}

void place_record(const WorldObject<uint16_t>& r, const SteeredCraft& c) {
    r.set_facing(c.heading);
    r.set_x(static_cast<int16_t>(whole_units(c.x_fixed)));
    r.set_z(static_cast<int16_t>(whole_units(c.z_fixed)));
}

}  // namespace

void lead_craft_step(Game& g, uint16_t list) {
    const ObjectList<uint16_t> objects(world_block(g), list);
    const WorldObject<uint16_t> r = objects.record(objects.first_object());
    if (r.strength() == 0) {
        return;
    }
    LeadCraft& c = g.craft.lead_craft;
    const int16_t dx = difference(whole_units(c.x_fixed), c.target_x);
    const int16_t dy =
        difference(static_cast<uint16_t>(c.altitude), static_cast<uint16_t>(c.target_altitude));
    const int16_t dz = difference(whole_units(c.z_fixed), c.target_z);
    turn_toward(c, dx, dz, lead_turn);
    advance(c, c.speed, lead_shift);
    place_record(r, c);
    // Down toward a lower target, but never under the floor; up toward a higher one, but never
    // over the ceiling.
    if (dy > 0 && c.altitude >= lowest_altitude) {
        --c.altitude;
    } else if (dy < 0 && c.altitude <= highest_altitude) {
        ++c.altitude;
    }
    r.set_y(c.altitude);
}

void hunter_craft_step(Game& g) {
    const ObjectList<uint16_t> objects(world_block(g), mission5_lists.object_list);
    const WorldObject<uint16_t> probe = objects.record(mission5_lists.object_record(1));
    if (probe.strength() == 0) {
        g.state.mission_finished = 1;
        g.roles.sky = g.mission.saved_sky_colour;
        g.roles.ground = g.mission.saved_ground_colour;
        g.mission.compass_error = 0;
        return;
    }
    SteeredCraft& c = g.craft.hunter_craft;
    const HeliState& h = g.heli;
    const int16_t dx = difference(whole_units(c.x_fixed), h.heli_x);
    const int16_t dy =
        difference(static_cast<uint16_t>(c.altitude), static_cast<uint16_t>(h.altitude));
    const int16_t dz = difference(whole_units(c.z_fixed), h.heli_z);
    turn_toward(c, dx, dz, hunter_turn);
    advance(c, hunter_speed, hunter_shift);
    place_record(probe, c);
    // The hunter's guards are the other way round from the lead craft's: it follows the
    // helicopter down to any height and up to any height, but a hunter above 3100 never comes
    // down and one under 150 never goes up.
    if (dy > 0 && c.altitude <= highest_altitude) {
        --c.altitude;
    } else if (dy < 0 && c.altitude >= lowest_altitude) {
        ++c.altitude;
    }
    probe.set_y(c.altitude);
}

}  // namespace world
