// The 2000-byte block of the missions' object, ground and shooter lists, as the program loads it.
#include "data/world_data.hpp"

// TODO(#4): the six missions' lists are laid into the block with the world's models.
const WorldData world_data_at_load{};
