// The framed message box of the menu, the title and the end screens.
#pragma once

#include <cstdint>

struct Game;

namespace shell {

// Shadow to the left and below, face, frame line, and the dark field inside.
void draw_framed_box(Game& g, uint16_t left, uint16_t top, uint16_t right, uint16_t bottom);

}  // namespace shell
