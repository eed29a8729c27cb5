// The framed message box of the menu, the title and the end screens.
#include "shell/framed_box.hpp"

#include "shell/game.hpp"
#include "video/spans.hpp"

namespace shell {

void draw_framed_box(Game& g, uint16_t left, uint16_t top, uint16_t right, uint16_t bottom) {
    const ColourRoles& r = g.roles;
    video::fill_rect(g, left - 8, top + 4, right - 8, bottom + 4, r.instrument_black);
    video::fill_rect(g, left, top, right, bottom, r.box_face);
    video::outline_rect(g, left + 4, top + 4, right - 4, bottom - 4, r.alarm);
    video::fill_rect(g, left + 8, top + 8, right - 8, bottom - 8, r.instrument_black);
}

}  // namespace shell
