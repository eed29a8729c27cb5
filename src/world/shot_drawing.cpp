// Drawing both shot tables over the world, and the enemy shots' hits on the helicopter.
#include <cstdlib>

#include "shell/game.hpp"
#include "video/screen_memory.hpp"
#include "world/models.hpp"
#include "world/projection.hpp"
#include "world/shots.hpp"

namespace world {

namespace {

using enum ProjectileModelId;

// Shots are seen from no farther than this, and drawn only beyond the near limit.
constexpr uint16_t shot_range = 2000;
constexpr uint16_t eye_above_reference = 6;
// An enemy shot this close to the eye has hit the helicopter.
constexpr uint16_t hit_radius = 25;

enum class HitKind : uint8_t { none = 0, gunfire = 1, missile = 2 };
constexpr int16_t missile_damage = 32;
constexpr int16_t gunfire_damage = 8;

int16_t sub16(uint16_t a, uint16_t b) {
    return static_cast<int16_t>(static_cast<uint16_t>(a - b));
}

int32_t magnitude(int16_t v) {
    return std::abs(int32_t{v});
}

// A shot as the eye sees it: its distance, its view-space position and its height over the eye.
struct ShotView {
    ViewPosition at;
    int16_t dy = 0;
};

template <class Shot>
ShotView place_shot(Game& g, const Shot& shot) {
    const HeliState& h = g.heli;
    const auto eye = static_cast<uint16_t>(static_cast<uint16_t>(h.altitude) + eye_above_reference);
    const int16_t dy = sub16(static_cast<uint16_t>(shot.y), eye);
    return {place_object(g, sub16(shot.x, h.heli_x), dy, sub16(shot.z, h.heli_z)), dy};
}

bool within_range(const ShotView& v) {
    return static_cast<uint16_t>(v.at.length) < shot_range;
}

// Shots may be seen with their depth equal to their height over the eye; objects may not.
bool in_view(const ShotView& v) {
    const ViewPosition& p = v.at;
    return p.depth >= 3 * magnitude(p.right) / 2 && p.depth >= magnitude(v.dy) &&
           magnitude(p.depth) > shot_near_limit;
}

// Draws a shot placed by place_shot, every polygon in the colour of the video mode.
template <class Shot>
void draw_shot(Game& g, const Shot& shot, const ShotView& v, NearPolicy policy) {
    g.view.view_yaw = static_cast<uint8_t>(shot.heading - g.heli.heading);
    g.view.near_limit = shot_near_limit;
    const bool ega = video::ega_in_use(g);
    WorldViewRecord& seen = g.world_view;
    if (seen.shot_count < shot_mark_capacity) {
        seen.shots[seen.shot_count] = {
            shot.model, g.view.view_yaw,
            v.at.right, v.at.up,
            v.at.depth, policy == NearPolicy::player_shot ? uint8_t{1} : uint8_t{0}};
        seen.shot_count = static_cast<uint16_t>(seen.shot_count + 1);
    }
    for (const ProjectilePolygon p : projectile_model(projectile_index(shot.model))) {
        g.vector.vec_x = v.at.right;
        g.vector.vec_y = v.at.up;
        g.vector.vec_z = v.at.depth;
        g.draw.pen_colour = ega ? p.ega_colour : p.cga_colour;
        set_view_angles(g);
        set_item_shift(g);
        fill_polygon(g, p.polygon, policy);
    }
}

// The shot stops where it is and can strike again while the helicopter stays within reach.
// True when the hit destroyed the helicopter.
bool hit_helicopter(Game& g, EnemyShot& shot) {
    const bool by_missile = shot.model == enemy_missile;
    g.shots.hit_kind = static_cast<uint8_t>(by_missile ? HitKind::missile : HitKind::gunfire);
    const int16_t damage = by_missile ? missile_damage : gunfire_damage;
    int16_t& hull = g.failures.hull_points;
    hull = static_cast<int16_t>(static_cast<uint16_t>(hull) - static_cast<uint16_t>(damage));
    shot.speed = 0;
    if (hull <= 0) {
        g.state.heli_destroyed = 1;
        return true;
    }
    return false;
}

}  // namespace

void draw_player_shots(Game& g) {
    g.view.shot_near = 0;  // raised by a near vertex, it stands for the whole pass
    const ShotState& s = g.shots;
    for (uint16_t i = 0; i < s.player_shot_count; ++i) {
        const PlayerShot& shot = s.player_shots[i];
        const ShotView v = place_shot(g, shot);
        if (within_range(v) && in_view(v)) {
            draw_shot(g, shot, v, NearPolicy::player_shot);
        }
    }
}

void draw_enemy_shots(Game& g) {
    ShotState& s = g.shots;
    s.hit_kind = static_cast<uint8_t>(HitKind::none);
    for (uint16_t i = 0; i < s.enemy_shot_count; ++i) {
        EnemyShot& shot = s.enemy_shots[i];
        const ShotView v = place_shot(g, shot);
        if (!within_range(v)) {
            continue;
        }
        if (static_cast<uint16_t>(v.at.length) <= hit_radius && hit_helicopter(g, shot)) {
            continue;  // the fatal shot is not drawn
        }
        if (in_view(v)) {
            draw_shot(g, shot, v, NearPolicy::enemy_shot);
        }
    }
}

}  // namespace world
