// The missions' set-up: the catalogue row and the placements of the chosen mission.
#include "missions/mission_setup.hpp"

#include "shell/game.hpp"

namespace missions {

void mission_setup(Game& g) {
    // TODO(#5): the set-up routine of mission_number
    (void)g;
}

}  // namespace missions
