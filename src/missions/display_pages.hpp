// The pages of the display window and the status screens.
#pragma once

#include <cstdint>

struct Game;

namespace missions {

// The bases page.
void show_bases_page(Game& g);
// The fire report page.
void show_fire_report_page(Game& g);
// The fuel page.
void show_fuel_page(Game& g);
// The position plot page.
void show_position_page(Game& g);
// The navigation page.
void show_navigation_page(Game& g);
// The mission's status page.
void status_screen(Game& g);
// The fire scope page.
void show_fire_scope_page(Game& g);
// The at-base page.
void show_at_base_page(Game& g);
// The allied-hit page.
void show_allied_hit_page(Game& g);
// The fire scope, while it is live.
void refresh_fire_scope(Game& g);
// "ALL" "CLEAR", while the mission is decided.
void show_all_clear_page(Game& g);

}  // namespace missions
