// The target candidates the object pass collects.
#pragma once

#include <array>
#include <cstdint>

struct TargetState {
    // Up to four candidates of this frame's object pass, each the word offset of its position in
    // the world data; entries beyond the count keep their old contents.
    std::array<uint16_t, 4> target_table{};
    uint16_t target_count = 0;  // candidates found by this frame's object pass, 0..4
    uint16_t target_index = 0;  // the designated candidate
};
