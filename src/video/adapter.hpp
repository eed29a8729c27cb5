// Choosing the adapter at start-up, and showing a finished frame.
#pragma once

#include <cstdint>

struct Game;

namespace video {

// The answer to the adapter question: '1' CGA, '2' EGA, '3' black-and-white monitor (as CGA).
void select_adapter(Game& g, uint8_t answer);

// Copies the whole back buffer to the visible screen.
void present_frame(Game& g);

}  // namespace video
