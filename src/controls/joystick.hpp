// The joystick on the game port: calibration, direction and buttons.
#pragma once

#include <cstdint>

struct Game;

namespace controls {

// Measures the centre of stick A.
void calibrate_joystick(Game& g);
// The direction and the buttons of stick A in a flight frame.
void joystick_step(Game& g);

}  // namespace controls
