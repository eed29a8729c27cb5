// Mission 3's hostile ships: twelve of its sixteen ships, chosen at random.
#include "world/enemy_ships.hpp"

#include "data/world_layout.hpp"
#include "shell/game.hpp"
#include "shell/random.hpp"
#include "world/shooter_list.hpp"
#include "world/world_block.hpp"

namespace world {

void choose_enemy_ships(Game& g) {
    const MissionLists& m = mission3_lists;
    const ShooterList<uint16_t> shooters(world_block(g), m.shooter_list);
    for (uint16_t entry = 0; entry < mission3_hostile_ship_count; ++entry) {
        // A ship already chosen is drawn again: four of the sixteen are always left over, so
        // some draw always finds a new one.
        uint16_t ship = 0;
        bool taken = true;
        while (taken) {
            const auto k = static_cast<uint16_t>(shell::rng_next(g) & (mission3_ship_count - 1));
            ship = m.object_record(static_cast<uint16_t>(mission3_first_ship_record + k));
            taken = false;
            for (uint16_t earlier = 0; earlier < entry; ++earlier) {
                taken = taken || shooters.entry(earlier) == ship;
            }
        }
        shooters.set_entry(entry, ship);
    }
}

}  // namespace world
