// Choosing the adapter at start-up, and showing a finished frame.
#include "video/adapter.hpp"

#include <algorithm>

#include "shell/game.hpp"
#include "video/screen_memory.hpp"

namespace video {

void select_adapter(Game& g, uint8_t answer) {
    if (answer == '1' || answer == '3') {
        // The black-and-white monitor runs the CGA mode exactly as a colour one does.
        g.state.video_mode = 4;
        g.pc.bios_set_mode(4);
        g.pc.bios_select_page(0);
        g.pc.bios_set_cga_palette(1, 1);  // cyan, magenta, white
        g.pc.bios_set_cga_palette(0, 0);  // black background and border
        g.state.video_segment = 0xB800;
        g.roles = cga_colour_roles;
    } else if (answer == '2') {
        // The roles keep their EGA values from load, and the EGA palette stays the default.
        g.state.video_mode = 0x0D;
        g.pc.bios_set_mode(0x0D);
        g.pc.bios_select_page(0);
    }
}

void present_frame(Game& g) {
    if (ega_in_use(g)) {
        // The latches carry all four planes of each byte from page 1 to page 0.
        for (auto& plane : g.pc.video().ega()) {
            std::copy_n(plane.begin() + ega_back_page, ega_page_bytes, plane.begin());
        }
    } else {
        std::copy(g.cga_back_buffer.begin(), g.cga_back_buffer.end(), g.pc.video().cga().begin());
    }
    g.pc.display_written();
    g.world_view.clear();
}

}  // namespace video
