// The start-up questions on the DOS text screen.
#include "shell/start_up.hpp"

#include "controls/joystick.hpp"
#include "controls/keyboard.hpp"
#include "shell/game.hpp"
#include "video/adapter.hpp"

namespace shell {

void clear_text_screen(Game& g) {
    g.pc.bios_clear_text(0x07);
    g.pc.bios_set_cursor(1, 0);
}

void ask_joystick(Game& g) {
    clear_text_screen(g);
    g.pc.dos_print(" DO YOU HAVE A JOYSTICK? ");
    if (controls::ask_yes_no(g)) {
        // The stick must rest in its centre now: this is where it is measured.
        controls::calibrate_joystick(g);
        g.state.joystick_present = 1;
    }
}

void ask_adapter(Game& g) {
    clear_text_screen(g);
    g.pc.dos_print(" SELECT GRAPHICS ADAPTER\r\n 1. CGA  2. EGA  3. B & W MONITOR");
    for (;;) {
        const uint8_t key = controls::wait_for_any_key(g);
        if (key >= '1' && key <= '3') {
            video::select_adapter(g, key);
            return;
        }
    }
}

}  // namespace shell
