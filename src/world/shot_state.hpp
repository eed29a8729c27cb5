// The shots in flight: the player's and the enemy's tables, and what the enemy's did this frame.
#pragma once

#include <array>
#include <cstdint>

#include "data/model_ids.hpp"

// A shot's target is a word offset into the world data: where the target object's x, y and z
// lie. This one lies outside the block, so it names no object and the shot flies straight.
inline constexpr uint16_t no_target = 0xFFFF;

// One player shot in flight, nine words.
struct PlayerShot {
    uint16_t life = 0;  // frames left
    uint16_t target = no_target;
    uint16_t speed = 0;
    int16_t pitch = 0;     // a BinaryAngle in the low byte
    uint16_t heading = 0;  // a BinaryAngle in the low byte
    uint16_t x = 0;
    int16_t y = 0;
    uint16_t z = 0;
    ProjectileModelId model{};
};
static_assert(sizeof(PlayerShot) == 18, "nine words");

// One enemy shot in flight, eight words.
struct EnemyShot {
    uint16_t life = 0;  // frames left
    uint16_t speed = 0;
    uint16_t pitch = 0;  // a BinaryAngle in the low byte
    // A BinaryAngle in the low byte; the gun's deflection may carry it past 255 for one step.
    uint16_t heading = 0;
    uint16_t x = 0;
    int16_t y = 0;
    uint16_t z = 0;
    ProjectileModelId model{};
};
static_assert(sizeof(EnemyShot) == 16, "eight words");

inline constexpr uint16_t player_shot_capacity = 19;
inline constexpr uint16_t enemy_shot_capacity = 20;

struct ShotState {
    // In launch order; the first player_shot_count are in flight. Neither table is emptied
    // between missions: shots fly on into the next one until their life runs out.
    std::array<PlayerShot, player_shot_capacity> player_shots{};
    uint16_t player_shot_count = 0;
    // In firing order; the first enemy_shot_count are in flight.
    std::array<EnemyShot, enemy_shot_capacity> enemy_shots{};
    uint16_t enemy_shot_count = 0;
    // What hit the helicopter in the last enemy-shot pass: 0 nothing, 1 gunfire, 2 a missile.
    uint8_t hit_kind = 0;
    // Low byte: the binary angle from which the last enemy missile came.
    uint16_t missile_bearing = 0;
};
