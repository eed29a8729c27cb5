// The flags the rotor sound's tick handler shares with the frame loop.
#pragma once

#include <cstdint>

struct SoundState {
    uint8_t sound_enabled = 0xFF;    // FFh on, 00h off (Alt-S)
    uint8_t rotor_sound_active = 1;  // 1: the tick handler plays the rotor
    uint8_t rotor_pulse_start = 1;   // not 0: the next tick starts a pulse
    uint16_t rotor_pulse_end = 0;    // low word of the tick count at which the pulse may end
};
