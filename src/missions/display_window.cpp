// The small display window of the panel, where the pages and messages appear.
#include "missions/display_window.hpp"

#include "shell/game.hpp"
#include "video/spans.hpp"

namespace missions {

void clear_display_window(Game& g) {
    g.display.fire_scope_live = 0;
    // The inside only: the frame around it stays.
    video::fill_rect(g, 135, 166, 185, 190, g.roles.instrument_black);
}

}  // namespace missions
