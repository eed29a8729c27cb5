// The mission variables that the shell's reset touches.
#pragma once

#include <array>
#include <cstdint>

struct MissionState {
    uint16_t compass_error = 0;
    uint16_t temperature = 72;                // outside, as the panel shows it
    std::array<uint8_t, 5> base_destroyed{};  // mission 1: the bases the renegade has destroyed
    uint8_t allied_hit = 0;  // mission 3: a player's shot sank an allied ship this frame
};
