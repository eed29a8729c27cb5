// Enemy fire: the shooters firing at the helicopter, and their missiles and tracers in flight.
#include <cstdlib>
#include <span>

#include "cockpit/failure_state.hpp"
#include "controls/speaker.hpp"
#include "math/vector_angle.hpp"
#include "math/vector_length.hpp"
#include "shell/frame_clock.hpp"
#include "shell/game.hpp"
#include "shell/random.hpp"
#include "world/object_list.hpp"
#include "world/shooter_list.hpp"
#include "world/shot_motion.hpp"
#include "world/shots.hpp"

namespace world {

namespace {

using enum ProjectileModelId;

constexpr uint8_t no_fire_mission = 6;  // nothing shoots in the Antarctic
// Each shooter fires in about one frame in ten.
constexpr uint16_t fire_chance = 0x1999;
// Shooters this low stand on or near the ground and aim at the helicopter; higher ones are
// aircraft and fire along their own facing.
constexpr uint16_t ground_shooter_height = 70;
// While the reinforcements of the prisoner camp are still far off, every shot fired brings them
// 20 frames nearer and lets the shooters after it in this frame reach 128 further.
constexpr uint16_t reinforcement_earliest = 1200;
constexpr uint16_t reinforcement_step = 20;
constexpr uint16_t threat_range_step = 128;
// The shooters aim 4 above the helicopter's reference point.
constexpr uint16_t aim_above_reference = 4;
// A missile turns this much a frame toward the helicopter; the gun knocks it 12 aside.
constexpr uint8_t missile_turn = 2;
constexpr uint16_t gun_deflection = 12;
constexpr int gun_deflection_window = 5;

struct ShotKind {
    ProjectileModelId model;
    uint16_t speed;
    uint16_t life;
};
constexpr ShotKind missile{enemy_missile, 50, 40};
constexpr ShotKind tracer{enemy_tracer, 99, 8};
// 3 chances in 100: the clock's hundredths 0, 1 or 2.
constexpr uint16_t missile_hundredths = 2;

int16_t sub16(uint16_t a, uint16_t b) {
    return static_cast<int16_t>(static_cast<uint16_t>(a - b));
}

int16_t length_of(Game& g, int16_t dx, int16_t dy, int16_t dz) {
    g.vector.vec_x = dx;
    g.vector.vec_y = dy;
    g.vector.vec_z = dz;
    return math::vector_length(g);
}

// The bearing from (dx, dz) back toward the origin: the point the differences were taken from.
BinaryAngle bearing_back(int16_t dx, int16_t dz) {
    return static_cast<BinaryAngle>(math::vector_angle(dx, dz) + 128);
}

// The pitch that points down (or up) from a point `dy` above its target at ground distance
// `ground`.
BinaryAngle pitch_toward(int16_t ground, int16_t dy) {
    return static_cast<BinaryAngle>(0u - math::vector_angle(ground, dy));
}

}  // namespace

void enemy_fire(Game& g) {
    if (g.state.mission_number == no_fire_mission) {
        return;
    }
    const BlockWords block(std::span<uint16_t>(g.world_data));
    const ObjectList<uint16_t> objects(block, g.mission.object_list);
    const ShooterList<uint16_t> shooters(block, g.mission.shooter_list);
    const HeliState& h = g.heli;
    GameState& s = g.state;
    for (uint16_t n = 0; shooters.entry(n) != end_marker; ++n) {
        const auto shooter = objects.record(shooters.entry(n));
        if (shooter.strength() == 0) {
            continue;  // destroyed: it fires no more
        }
        if (shell::rng_next(g) > fire_chance) {
            continue;
        }
        const auto x = static_cast<uint16_t>(shooter.x());
        const auto y = static_cast<uint16_t>(shooter.y());
        const auto z = static_cast<uint16_t>(shooter.z());
        const int16_t dx = sub16(x, h.heli_x);
        const int16_t dz = sub16(z, h.heli_z);
        const int16_t distance = length_of(g, dx, sub16(y, static_cast<uint16_t>(h.altitude)), dz);
        if (static_cast<uint16_t>(distance) >= s.threat_range) {
            continue;
        }
        MissionState& m = g.mission;
        if (m.reinforcement_frame >= reinforcement_earliest) {
            s.threat_range = static_cast<uint16_t>(s.threat_range + threat_range_step);
            m.reinforcement_frame =
                static_cast<uint16_t>(m.reinforcement_frame - reinforcement_step);
        }
        uint16_t heading = shooter.facing();
        if (y <= ground_shooter_height) {
            heading = bearing_back(dx, dz);
        }
        const int16_t ground = length_of(g, dx, 0, dz);
        const auto aim =
            static_cast<uint16_t>(static_cast<uint16_t>(h.altitude) + aim_above_reference);
        fire_enemy_shot(g, heading, pitch_toward(ground, sub16(y, aim)), x, static_cast<int16_t>(y),
                        z);
    }
}

void fire_enemy_shot(Game& g, uint16_t heading, uint16_t pitch, uint16_t x, int16_t y, uint16_t z) {
    ShotState& s = g.shots;
    if (s.enemy_shot_count >= enemy_shot_capacity) {
        return;  // a full table: the shooter simply does not fire
    }
    ShotKind kind = tracer;
    if (shell::read_hundredths(g) <= missile_hundredths) {
        kind = missile;
        // The warning shows where the missile came from: the reverse of its heading.
        s.missile_bearing = static_cast<BinaryAngle>(heading + 128);
        controls::sound_bell(g);
        g.failures.lamp_flags[lamp_missile_alert] = 1;
    }
    s.enemy_shots[s.enemy_shot_count] = {kind.life, kind.speed, pitch, heading,
                                         x,         y,          z,     kind.model};
    s.enemy_shot_count = static_cast<uint16_t>(s.enemy_shot_count + 1);
}

void steer_to_helicopter(Game& g, EnemyShot& shot) {
    const HeliState& h = g.heli;
    // The helicopter faces the launch point and its gun fires at the missile: knocked aside. The
    // angles are compared as plain numbers, so 255 and 0 lie far apart here.
    const int off = int{h.heading} - int{static_cast<uint8_t>(g.shots.missile_bearing)};
    if (g.weapons.gun_fired == 1 && std::abs(off) <= gun_deflection_window) {
        shot.heading = static_cast<uint16_t>(shot.heading + gun_deflection);
    }
    const int16_t dx = sub16(shot.x, h.heli_x);
    const int16_t dy = sub16(static_cast<uint16_t>(shot.y), static_cast<uint16_t>(h.altitude));
    const int16_t dz = sub16(shot.z, h.heli_z);
    shot.heading = turn_toward(shot.heading, bearing_back(dx, dz), missile_turn);
    shot.pitch = pitch_toward(length_of(g, dx, 0, dz), dy);
}

void move_enemy_shots(Game& g) {
    ShotState& s = g.shots;
    uint16_t i = 0;
    while (i < s.enemy_shot_count) {
        EnemyShot& shot = s.enemy_shots[i];
        if (shot.life == 0) {
            remove_shot(s.enemy_shots, s.enemy_shot_count, i);
            continue;  // the next shot has taken this place
        }
        shot.life = static_cast<uint16_t>(shot.life - 1);
        move_shot(shot);
        if (shot.model == enemy_missile) {
            g.failures.lamp_flags[lamp_missile_alert] = 1;
            steer_to_helicopter(g, shot);
        }
        if (shot.y <= 0) {
            // It bursts on the ground: drawn where it struck in this frame, gone in the next.
            shot.model = air_blast;
            shot.life = 0;
            shot.speed = 0;
            shot.pitch = 0;
            shot.heading = 0;
        }
        ++i;
    }
}

}  // namespace world
