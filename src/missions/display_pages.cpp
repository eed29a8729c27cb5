// The pages of the display window and the status screens.
#include "missions/display_pages.hpp"

#include "shell/game.hpp"

namespace missions {

void show_allied_hit_page(Game& g) {
    // TODO(#7): "HIT" "ALLIED" "SHIP"
    (void)g;
}

void refresh_fire_scope(Game& g) {
    // TODO(#7): the live fire scope
    (void)g;
}

void status_screen(Game& g) {
    // TODO(#7): the mission's status page
    (void)g;
}

}  // namespace missions
