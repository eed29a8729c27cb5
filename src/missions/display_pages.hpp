// The pages of the display window and the status screens.
#pragma once

#include <cstdint>

struct Game;

namespace missions {

// The allied-hit page.
void show_allied_hit_page(Game& g);
// The fire scope, while it is live.
void refresh_fire_scope(Game& g);
// The mission's status page.
void status_screen(Game& g);

}  // namespace missions
