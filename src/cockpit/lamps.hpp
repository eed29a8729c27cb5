// The panel's warning lamps: one 5 x 4 box per lamp, lit when its flag is 1.
#pragma once

#include <cstdint>

struct Game;

namespace cockpit {

// Lamp n: a flag of 1 lights it; any other value draws it dark inside its frame.
void draw_lamp(Game& g, uint8_t lamp, uint8_t flag);
// Every lamp with its own flag.
void draw_all_lamps(Game& g);

}  // namespace cockpit
