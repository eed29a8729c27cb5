// For the page's test: the program now running, whose stick A the page's script looks at.
#include "frontends/web/stick_probe.hpp"

#include <emscripten.h>

#include <cstdint>

#include "shell/game.hpp"

namespace {

Game* running = nullptr;

// The count at which an axis's bit falls, as the game counts its reads (0: it never falls), on
// a copy of the port: looking does not disturb the timers of the game's own reading.
int axis_count(pc::GamePort port, uint8_t axis_bit) {
    port.fire();
    for (int count = 1; count <= 65536; ++count) {
        if ((port.read() & axis_bit) == 0) {
            return count;
        }
    }
    return 0;
}

}  // namespace

namespace web_frontend {

void probe_game(Game* game) {
    running = game;
}

}  // namespace web_frontend

// For the page's test: stick A as the game port answers it and as the game took it. `what`:
// 0 X count, 1 Y count, 2 the buttons' bits (set while released), 3 and 4 the centre the game
// measured when the player said he had a joystick (X, Y), 5 the direction the stick gave this
// frame (an arrow key's scan code, 0 for none). -1 while no program runs.
extern "C" EMSCRIPTEN_KEEPALIVE int hl_stick_probe(int what) {
    if (running == nullptr) {
        return -1;
    }
    const pc::GamePort& port = running->pc.game_port();
    switch (what) {
        case 0:
            return axis_count(port, 1);
        case 1:
            return axis_count(port, 2);
        case 2:
            return (pc::GamePort(port).read() >> 4) & 3;
        case 3:
            return running->state.joystick_present != 0 ? running->input.joy_centre_x : -1;
        case 4:
            return running->state.joystick_present != 0 ? running->input.joy_centre_y : -1;
        case 5:
            return running->input.direction_key;
        default:
            return -1;
    }
}
