// What the keyboard and the joystick left for the rest of the frame.
#pragma once

#include <cstdint>

struct InputState {
    uint8_t direction_key = 0;  // scan code of an extended key above 44h read this frame
    uint8_t function_key = 0;   // F1..F10 (3Bh..44h) read this frame
    uint16_t joy_centre_x = 0x8000;
    uint16_t joy_centre_y = 0x8000;
};
