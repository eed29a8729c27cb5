// The two questions of a flight (exit to DOS, quit the mission) and the way out to DOS.
#include "shell/dialogs.hpp"

#include "controls/keyboard.hpp"
#include "controls/speaker.hpp"
#include "shell/game.hpp"
#include "video/adapter.hpp"
#include "video/spans.hpp"
#include "video/text.hpp"

namespace shell {

namespace {

bool ask(Game& g, uint16_t right, const char* question) {
    g.sound.rotor_sound_active = 0;
    g.sound.rotor_pulse_start = 1;  // answered N, the next frame's gating brings the rotor back
    controls::speaker_off(g);
    video::fill_rect(g, 20, 40, right, 80, 0);
    video::outline_rect(g, 20, 40, right, 80, g.roles.panel);
    video::draw_string(g, 24, 56, g.roles.panel, question);
    video::present_frame(g);
    return controls::ask_yes_no(g);
}

}  // namespace

void exit_dialog(Game& g) {
    if (ask(g, 292, "EXIT TO DOS - ARE YOU SURE? (Y/N)")) {
        exit_to_dos(g);
    }
}

bool quit_dialog(Game& g) {
    return ask(g, 304, "QUIT MISSION  - ARE YOU SURE? (Y/N)");
}

void exit_to_dos(Game& g) {
    controls::speaker_off(g);
    g.pc.reset_tick_hook();
    g.pc.bios_set_mode(2);
    g.pc.dos_terminate(0);
}

}  // namespace shell
