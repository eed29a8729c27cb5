// The joystick on the game port: calibration, direction and buttons.
#include "controls/joystick.hpp"

#include "shell/game.hpp"

namespace controls {

void calibrate_joystick(Game& g) {
    // TODO(#8): measure the centre of stick A
    (void)g;
}

void joystick_step(Game& g) {
    // TODO(#8): read_joystick_direction and the buttons
    (void)g;
}

}  // namespace controls
