// The target candidates the object pass collects.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

inline constexpr uint16_t target_table_size = 4;

struct TargetState {
    // Where each candidate's x, y and z words lie: word offsets into the block of the list that
    // was drawn. Entries from target_count on keep whatever an earlier frame left in them.
    std::array<uint16_t, target_table_size> target_table{};
    uint16_t target_count = 0;  // candidates found by this frame's object pass, 0..4
    uint16_t target_index = 0;  // the designated candidate

    // The designated candidate's position, or none when the index points past this frame's
    // candidates: an entry from target_count on is never used.
    constexpr std::optional<uint16_t> selected_target() const {
        if (target_index >= target_count || target_index >= target_table_size) {
            return std::nullopt;
        }
        return target_table[target_index];
    }
};
