// The enemy craft that steer: the lead craft toward its target point, the hunter toward the
// helicopter. Each carries a live record of the object list along with it.
#pragma once

#include <cstdint>

struct Game;

namespace world {

// Moves lead_craft one frame toward its target point and writes it into the first record of the
// ObjectList at `list` (a word offset into the world data). A destroyed craft stops.
void lead_craft_step(Game& g, uint16_t list);
// Moves hunter_craft one frame toward the helicopter and writes it into mission 5's probe. Once
// the probe is destroyed, the mission is decided and the Triangle lets go of the colours and the
// compass instead.
void hunter_craft_step(Game& g);

}  // namespace world
