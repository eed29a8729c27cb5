// The small display window of the panel, where the pages and messages appear.
#pragma once

struct Game;

namespace missions {

// Blanks the inside of the display window and ends the fire scope; every page starts with it.
void clear_display_window(Game& g);

}  // namespace missions
