// The mission variables: the active lists and the fields that the shell's reset touches.
#pragma once

#include <array>
#include <cstdint>

#include "data/world_layout.hpp"

struct MissionState {
    // The active lists, word offsets into the world data: the drawing, the shots and the enemy
    // fire always work on these. The set-up selects its mission's; until a mission is chosen
    // they are the first mission's.
    uint16_t object_list = mission1_lists.object_list;
    uint16_t ground_list = mission1_lists.ground_list;
    uint16_t shooter_list = mission1_lists.shooter_list;
    uint16_t compass_error = 0;
    std::array<uint8_t, 5> base_destroyed{};  // mission 1: the bases the renegade has destroyed
    uint8_t allied_hit = 0;  // mission 3: a player's shot sank an allied ship this frame
};
