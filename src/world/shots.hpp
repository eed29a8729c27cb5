// Shots and hits: the player's shots, enemy fire and its hits on the helicopter.
#pragma once

#include <cstdint>

#include "data/model_ids.hpp"

struct Game;
struct PlayerShot;
struct EnemyShot;

namespace world {

// A shot's vertices are projected only beyond this depth.
inline constexpr int16_t shot_near_limit = 16;

// The frame's order: enemy_fire; then, while shots are in the tables, move_player_shots and
// draw_player_shots, move_enemy_shots and draw_enemy_shots.

// The shooters in range may fire. No enemy fires in mission 6.
void enemy_fire(Game& g);
// The player's shots move, steer, hit and burst; spent ones leave the table.
void move_player_shots(Game& g);
// Draws the player's shots over the world, in table order.
void draw_player_shots(Game& g);
// The enemy shots move, missiles steer for the helicopter, shots reaching the ground burst.
void move_enemy_shots(Game& g);
// Draws the enemy shots and applies their hits on the helicopter.
void draw_enemy_shots(Game& g);

// Half the damage a player shot of this model does to each object it meets.
uint16_t blast_size(ProjectileModelId model);
// Damages every live object whose cube of half-side range / 32 holds the point; a destroyed
// one is hidden and counted by the mission's destruction rule. True when anything was hit.
bool hit_objects(Game& g, uint16_t sx, int16_t sy, uint16_t sz, uint16_t blast);
// A guided shot turns 4 toward its target and points its pitch straight at it.
void steer_to_target(Game& g, PlayerShot& shot);
// Appends a missile (3 chances in 100) or a tracer, unless 20 enemy shots are in flight.
void fire_enemy_shot(Game& g, uint16_t heading, uint16_t pitch, uint16_t x, int16_t y, uint16_t z);
// An enemy missile turns 2 toward the helicopter, after the gun may have knocked it aside.
void steer_to_helicopter(Game& g, EnemyShot& shot);

}  // namespace world
