// The weapon stores: selection, loading, firing, designation and the target panel.
#pragma once

#include <cstdint>

struct Game;

namespace missions {

// Fires the selected weapon.
void fire_weapon(Game& g);
// Loads the selected store, at a base only.
void load_weapon(Game& g);
// '/' and the stick's second button: the next of the target candidates, or the first.
void designate_next_target(Game& g);
// The weapons strip: counts, empty lamps and the selection mark.
void draw_weapons_panel(Game& g);
// The target panel.
void draw_target_panel(Game& g);

}  // namespace missions
