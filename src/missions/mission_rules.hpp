// The rules each mission runs every frame.
#pragma once

#include <cstdint>

struct Game;

namespace missions {

// The rules of mission_number for one frame.
void mission_rules(Game& g);
// A player's shot destroyed the live record at `record` (a word offset into the world data):
// missions 2, 3 and 4 count it.
void destruction_rule(Game& g, uint16_t record);

}  // namespace missions
