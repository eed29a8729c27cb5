// The joystick on the game port: calibration, direction and buttons.
#pragma once

#include <cstdint>

struct Game;

namespace controls {

inline constexpr int16_t joystick_threshold = 32;  // counts from the centre

// Stick 1 (A) or 2 (B); what 1 = X axis, 2 = Y axis (a count), anything else the buttons (bit 0
// button 1, bit 1 button 2, set while released).
uint16_t read_game_port(Game& g, int stick, int what);
// Measures the centre of stick A: it must rest there when the player answers Y.
void calibrate_joystick(Game& g);
// Turns the stick's deflection into one of the eight direction codes in direction_key.
void read_joystick_direction(Game& g);
// The direction, then the buttons: button 1 alone fires, button 2 designates the next target.
void joystick_step(Game& g);

}  // namespace controls
