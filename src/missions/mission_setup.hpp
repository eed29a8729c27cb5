// The missions' set-up: the catalogue row and the placements of the chosen mission.
#pragma once

#include <cstdint>

struct Game;

namespace missions {

// Makes the lists of mission_number (1..6) the active ones; any other number changes nothing.
void select_mission_lists(Game& g);
// Runs the set-up of mission_number.
void mission_setup(Game& g);

}  // namespace missions
