// The shots in flight.
#pragma once

#include <cstdint>

// TODO(#7): the two shot tables.
struct ShotState {
    uint16_t player_shot_count = 0;
    uint16_t enemy_shot_count = 0;
    uint8_t hit_kind = 0;  // this frame's enemy hit on the helicopter: 0 none, 1 gunfire, 2 missile
};
