// The missions' set-up: the catalogue row and the placements of the chosen mission.
#pragma once

#include <cstdint>

struct Game;

namespace missions {

// Runs the set-up of mission_number.
void mission_setup(Game& g);

}  // namespace missions
