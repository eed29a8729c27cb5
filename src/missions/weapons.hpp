// The weapon stores: firing, designation and the target panel.
#pragma once

#include <cstdint>

struct Game;

namespace missions {

// Fires the selected weapon.
void fire_weapon(Game& g);
// The target panel.
void draw_target_panel(Game& g);

}  // namespace missions
