// The keyboard commands of a flight frame and the function keys.
#pragma once

#include <cstdint>

struct Game;

namespace controls {

// Reads and executes at most one command; returns 1Bh for Esc, else 0.
uint8_t handle_key(Game& g);
// Acts on the function key read this frame.
void handle_function_key(Game& g);

}  // namespace controls
