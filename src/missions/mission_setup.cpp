// The missions' set-up: the catalogue row and the placements of the chosen mission.
#include "missions/mission_setup.hpp"

#include "data/world_layout.hpp"
#include "shell/game.hpp"

namespace missions {

void select_mission_lists(Game& g) {
    const uint8_t n = g.state.mission_number;
    if (n < 1 || n > mission_lists.size()) {
        return;
    }
    const MissionLists& lists = mission_lists[n - 1u];
    g.mission.object_list = lists.object_list;
    g.mission.ground_list = lists.ground_list;
    g.mission.shooter_list = lists.shooter_list;
}

void mission_setup(Game& g) {
    select_mission_lists(g);
    // TODO(#5): the catalogue row, the lead craft and the random placements of mission_number
}

}  // namespace missions
