// The player's shots in flight: their moves, homing, hits on the mission's objects and bursts.
#include <cstdlib>
#include <span>

#include "math/vector_angle.hpp"
#include "math/vector_length.hpp"
#include "missions/mission_rules.hpp"
#include "missions/weapons.hpp"
#include "shell/game.hpp"
#include "world/object_list.hpp"
#include "world/shot_motion.hpp"
#include "world/shots.hpp"

namespace world {

namespace {

using enum ProjectileModelId;

// A guided shot turns this much a frame toward its target.
constexpr uint8_t target_turn = 4;
// A rocket bursting below this height throws up the ground; higher it bursts in the air.
constexpr int16_t ground_blast_below = 40;

int16_t sub16(uint16_t a, uint16_t b) {
    return static_cast<int16_t>(static_cast<uint16_t>(a - b));
}

// |a - b| of two words, the difference taken as signed and its size unsigned.
uint16_t apart(uint16_t a, uint16_t b) {
    const int16_t d = sub16(a, b);
    return d < 0 ? static_cast<uint16_t>(0u - static_cast<uint16_t>(d)) : static_cast<uint16_t>(d);
}

bool is_ata(ProjectileModelId m) {
    return m == heavy_missile_r || m == heavy_missile_l;
}

bool is_rocket(ProjectileModelId m) {
    return m == rocket_r || m == rocket_l || m == light_rocket_r || m == light_rocket_l;
}

// A shot that hit, or reached the ground with life to spare, bursts for its last frame.
void burst(PlayerShot& shot) {
    shot.life = 1;
    if (is_ata(shot.model)) {
        return;  // the heavy missile flies on, and may hit once more
    }
    shot.model = is_rocket(shot.model) ? (shot.y < ground_blast_below ? ground_blast : air_blast)
                                       : spark_burst;
    shot.speed = 0;
    shot.pitch = 0;
    shot.heading = 0;
}

void break_up(PlayerShot& shot) {
    shot.life = 0;
    shot.model = debris;
    shot.speed = 0;
    shot.pitch = 0;
    shot.heading = 0;
}

}  // namespace

uint16_t blast_size(ProjectileModelId model) {
    switch (model) {
        case heavy_missile_r:
        case heavy_missile_l:
            return 24;
        case rocket_r:
        case rocket_l:
            return 16;
        case light_rocket_r:
        case light_rocket_l:
            return 12;
        case gun_tracers:
            return 6;
        default:
            return 8;  // the bullet burst, and a burst standing where its shot hit
    }
}

// Only the live records can be hit. The solid scenery and the clouds, which have no status, let
// every shot through.
bool hit_objects(Game& g, uint16_t sx, int16_t sy, uint16_t sz, uint16_t blast) {
    const ObjectList<uint16_t> list(BlockWords(std::span<uint16_t>(g.world_data)),
                                    g.mission.object_list);
    const int damage = 2 * blast;
    bool hit = false;
    for (const auto record : list.chain()) {
        const uint16_t range = record.range();
        if (!record.has_status() || record.status() == 0 || range == 0) {
            continue;
        }
        const uint16_t r = range >> 5;
        if (apart(static_cast<uint16_t>(record.x()), sx) >= r ||
            apart(static_cast<uint16_t>(record.y()), static_cast<uint16_t>(sy)) >= r ||
            apart(static_cast<uint16_t>(record.z()), sz) >= r) {
            continue;
        }
        hit = true;
        const int left = record.strength() - damage;
        if (left > 0) {
            record.set_strength(static_cast<uint8_t>(left));
            continue;
        }
        // Destroyed: hidden from the drawing, the hits and the shooters for good.
        record.set_range(0);
        missions::destruction_rule(g, record.at());
        record.set_strength(0);
    }
    return hit;
}

void steer_to_target(Game& g, PlayerShot& shot) {
    const ConstWords block(std::span<const uint16_t>(g.world_data));
    const int16_t dx = sub16(shot.x, block.read(shot.target));
    const int16_t dy = sub16(static_cast<uint16_t>(shot.y), block.read(uint32_t{shot.target} + 1));
    const int16_t dz = sub16(shot.z, block.read(uint32_t{shot.target} + 2));
    const auto bearing = static_cast<BinaryAngle>(math::vector_angle(dx, dz) + 128);
    shot.heading = turn_toward(shot.heading, bearing, target_turn);
    g.vector.vec_x = dx;
    g.vector.vec_y = 0;
    g.vector.vec_z = dz;
    const int16_t ground = math::vector_length(g);
    shot.pitch = static_cast<BinaryAngle>(0u - math::vector_angle(ground, dy));
}

void move_player_shots(Game& g) {
    ShotState& s = g.shots;
    uint16_t i = 0;
    while (i < s.player_shot_count) {
        PlayerShot& shot = s.player_shots[i];
        if (shot.life == 0) {
            remove_shot(s.player_shots, s.player_shot_count, i);
            continue;  // the next shot has taken this place
        }
        const uint16_t life_before = shot.life;
        shot.life = static_cast<uint16_t>(shot.life - 1);
        move_shot(shot);
        if (missions::shot_homes(g, shot, life_before)) {
            steer_to_target(g, shot);
        }
        const bool hit = hit_objects(g, shot.x, shot.y, shot.z, blast_size(shot.model));
        if (hit) {
            if (shot.life > 0) {
                burst(shot);
            } else {
                break_up(shot);
            }
        } else if (shot.y <= 0) {
            // Into the ground: a burst while it had life to spare, else it only breaks up.
            if (shot.life > 1) {
                burst(shot);
            } else {
                break_up(shot);
            }
        }
        ++i;
    }
}

}  // namespace world
