// Shots and hits: the player's shots, enemy fire and its hits on the helicopter.
#pragma once

#include <cstdint>

struct Game;

namespace world {

// The shooters in range may fire.
void enemy_fire(Game& g);
// The player's shots move, steer and hit.
void move_player_shots(Game& g);
// Draws the player's shots.
void draw_player_shots(Game& g);
// The enemy shots move and steer.
void move_enemy_shots(Game& g);
// Draws the enemy shots and applies their hits.
void draw_enemy_shots(Game& g);

}  // namespace world
