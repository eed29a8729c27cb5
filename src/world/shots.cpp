// Shots and hits: the player's shots, enemy fire and its hits on the helicopter.
#include "world/shots.hpp"

#include "shell/game.hpp"

namespace world {

void enemy_fire(Game& g) {
    // TODO(#7): the shooters fire
    (void)g;
}

void move_player_shots(Game& g) {
    // TODO(#7): move, steer and hit
    (void)g;
}

void draw_player_shots(Game& g) {
    // TODO(#7): draw the player's shots
    (void)g;
}

void move_enemy_shots(Game& g) {
    // TODO(#7): move and steer the enemy shots
    (void)g;
}

void draw_enemy_shots(Game& g) {
    // TODO(#7): draw them and apply their hits
    (void)g;
}

}  // namespace world
