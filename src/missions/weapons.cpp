// The weapon stores: firing, designation and the target panel.
#include "missions/weapons.hpp"

#include "shell/game.hpp"

namespace missions {

void fire_weapon(Game& g) {
    // TODO(#7): fire the selected weapon
    (void)g;
}

void draw_target_panel(Game& g) {
    // TODO(#7): the target panel's lamps and range
    (void)g;
}

}  // namespace missions
