// The weapon stores: selection, loading, firing, designation and the target panel.
#include "missions/weapons.hpp"

#include "shell/game.hpp"

namespace missions {

void fire_weapon(Game& g) {
    // TODO(#7): fire the selected weapon
    (void)g;
}

void load_weapon(Game& g) {
    // TODO(#7): load the selected store at a base
    (void)g;
}

void designate_next_target(Game& g) {
    TargetState& t = g.targets;
    t.target_index = static_cast<uint16_t>(t.target_index + 1);
    if (t.target_index >= t.target_count) {
        t.target_index = 0;
    }
}

void draw_weapons_panel(Game& g) {
    // TODO(#7): the weapons strip
    (void)g;
}

void draw_target_panel(Game& g) {
    // TODO(#7): the target panel's lamps and range
    (void)g;
}

}  // namespace missions
