// The rules each mission runs every frame.
#include "missions/mission_rules.hpp"

#include "shell/game.hpp"

namespace missions {

void mission_rules(Game& g) {
    // TODO(#5): the rules of mission_number
    (void)g;
}

}  // namespace missions
