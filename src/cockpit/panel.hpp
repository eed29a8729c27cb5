// The instrument panel: artwork drawn once, and every instrument at flight start.
#pragma once

#include <cstdint>

struct Game;

namespace cockpit {

// The panel's artwork.
void draw_panel_artwork(Game& g);
// Every gauge, readout and lamp once.
void draw_all_instruments(Game& g);

}  // namespace cockpit
