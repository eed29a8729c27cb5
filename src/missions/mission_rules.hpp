// The rules each mission runs every frame.
#pragma once

#include <cstdint>

struct Game;

namespace missions {

// The rules of mission_number for one frame.
void mission_rules(Game& g);

}  // namespace missions
