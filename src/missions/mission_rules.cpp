// The rules each mission runs every frame.
#include "missions/mission_rules.hpp"

#include "shell/game.hpp"

namespace missions {

void mission_rules(Game& g) {
    // TODO(#5): the rules of mission_number
    (void)g;
}

void destruction_rule(Game& g, uint16_t record) {
    // TODO(#5): the destruction rules of missions 2, 3 and 4
    (void)g;
    (void)record;
}

}  // namespace missions
