// How far the helicopter is from mission 4's oil fire.
#pragma once

#include <cstdint>

struct Game;

namespace missions {

// The horizontal distance from the helicopter to (fire_x, fire_z); also left in g.vector.
uint16_t distance_to_fire(Game& g);

}  // namespace missions
