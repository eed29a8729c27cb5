// The panel's warning lamps: one 5 x 4 box per lamp, lit when its flag is 1.
#include "cockpit/lamps.hpp"

#include "data/lamp_table.hpp"
#include "shell/game.hpp"
#include "video/spans.hpp"

namespace cockpit {

void draw_lamp(Game& g, uint8_t lamp, uint8_t flag) {
    if (lamp >= lamp_count) {
        return;  // the table ends at its FFFFh
    }
    const uint16_t x = lamp_table[2 * lamp];
    const uint16_t y = lamp_table[2 * lamp + 1];
    const uint16_t x2 = static_cast<uint16_t>(x + 4);
    const uint16_t y2 = static_cast<uint16_t>(y + 3);
    if (flag == 1) {
        video::fill_rect(g, x, y, x2, y2, g.roles.lamp_on);
        return;
    }
    video::framed_rect(g, x, y, x2, y2, g.roles.instrument_black, g.roles.lamp_frame);
}

void draw_all_lamps(Game& g) {
    for (uint8_t n = 0; n < lamp_count; ++n) {
        draw_lamp(g, n, g.failures.lamp_flags[n]);
    }
}

}  // namespace cockpit
