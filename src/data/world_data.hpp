// The 2000-byte block of the missions' object, ground and shooter lists, as the program loads it.
#pragma once

#include <array>
#include <cstdint>

inline constexpr int world_data_words = 1000;
using WorldData = std::array<uint16_t, world_data_words>;

// The block as loaded.
extern const WorldData world_data_at_load;
