// The target candidates the object pass collects.
#pragma once

#include <cstdint>

struct TargetState {
    uint16_t target_count = 0;  // candidates found by this frame's object pass, 0..4
    uint16_t target_index = 0;  // the designated candidate
};
