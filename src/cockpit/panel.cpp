// The instrument panel: artwork drawn once, and every instrument at flight start.
#include "cockpit/panel.hpp"

#include "shell/game.hpp"

namespace cockpit {

void draw_panel_artwork(Game& g) {
    // TODO(#6): outlines, frames, grid, columns, labels and scale dots
    (void)g;
}

void draw_all_instruments(Game& g) {
    // TODO(#6): every gauge, readout and lamp once
    (void)g;
}

}  // namespace cockpit
