// How far the helicopter is from mission 4's oil fire.
#include "missions/distance_to_fire.hpp"

#include "math/vector_length.hpp"
#include "shell/game.hpp"

namespace missions {

uint16_t distance_to_fire(Game& g) {
    VectorWork& v = g.vector;
    v.vec_x = static_cast<int16_t>(static_cast<uint16_t>(g.mission.fire_x - g.heli.heli_x));
    v.vec_y = 0;
    v.vec_z = static_cast<int16_t>(static_cast<uint16_t>(g.mission.fire_z - g.heli.heli_z));
    return static_cast<uint16_t>(math::vector_length(g));
}

}  // namespace missions
