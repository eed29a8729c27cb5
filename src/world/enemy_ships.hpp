// Mission 3's hostile ships: twelve of its sixteen ships, chosen at random.
#pragma once

struct Game;

namespace world {

// Fills the twelve entries of mission 3's shooter list with distinct ships, in the order drawn.
void choose_enemy_ships(Game& g);

}  // namespace world
