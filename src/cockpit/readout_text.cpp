// A panel readout's place and text, and the digits written into it.
#include "cockpit/readout_text.hpp"

#include "shell/game.hpp"
#include "video/text.hpp"

namespace cockpit {

void draw_readout(Game& g, const ReadoutText& r) {
    video::draw_string(g, r.x, r.y, g.roles.readout, r.view());
}

}  // namespace cockpit
