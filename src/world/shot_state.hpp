// The shots in flight.
#pragma once

#include <cstdint>

// TODO(#7): the two shot tables.
struct ShotState {
    uint16_t player_shot_count = 0;
    uint16_t enemy_shot_count = 0;
    // What hit the helicopter in the last enemy-shot pass: 0 nothing, 1 gunfire, 2 a missile.
    uint8_t hit_kind = 0;
    // Low byte: the binary angle from which the last enemy missile came.
    uint16_t missile_bearing = 0;
};
