// The shots in flight.
#pragma once

#include <cstdint>

// TODO(#7): the two shot tables.
struct ShotState {
    uint16_t player_shot_count = 0;
    uint16_t enemy_shot_count = 0;
};
