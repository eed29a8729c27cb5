// Mission 5's storm: a waterspout and four lightning bolts that keep close to the helicopter.
#include "world/storm.hpp"

#include "shell/game.hpp"
#include "shell/random.hpp"
#include "world/object_list.hpp"
#include "world/world_block.hpp"

namespace world {

namespace {

// The storm's records follow the live records of the list: the waterspout, then the bolts.
constexpr uint16_t storm_records = 5;
constexpr uint16_t first_bolt = 1;
constexpr uint16_t scatter_mask = 0x7FF;
constexpr uint16_t scatter_back = 1023;  // so the scatter runs from −1023 to +1024
// A bolt shows in a frame when the draw is at most this: about one frame in 21.
constexpr uint16_t bolt_chance = 0xC00;
constexpr uint16_t bolt_range = 14500;

int16_t scattered(Game& g, uint16_t around) {
    const auto r = static_cast<uint16_t>(shell::rng_next(g) & scatter_mask);
    return static_cast<int16_t>(static_cast<uint16_t>(around - scatter_back + r));
}

}  // namespace

void storm_step(Game& g) {
    const ObjectList<uint16_t> list(world_block(g), g.mission.object_list);
    const auto storm = [&](uint16_t k) {
        return list.record(
            static_cast<uint16_t>(list.status_end() + WorldObject<uint16_t>::other_words * k));
    };
    // While anything of the list is in view the storm stays put; with nothing in sight it closes
    // in around the helicopter again.
    if (g.state.mission_finished != 1 && g.objects.objects_seen != 1) {
        for (uint16_t k = 0; k < storm_records; ++k) {
            const WorldObject<uint16_t> r = storm(k);
            r.set_x(scattered(g, g.heli.heli_x));
            r.set_z(scattered(g, g.heli.heli_z));
        }
    }
    for (uint16_t k = first_bolt; k < storm_records; ++k) {
        storm(k).set_range(shell::rng_next(g) <= bolt_chance ? bolt_range : 0);
    }
}

}  // namespace world
