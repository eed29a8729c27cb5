// The weapon stores: selection, loading, firing, designation and the target panel.
#include "missions/weapons.hpp"

#include <algorithm>

#include "cockpit/lamps.hpp"
#include "data/world_layout.hpp"
#include "missions/distance_to_fire.hpp"
#include "missions/number_fields.hpp"
#include "shell/game.hpp"
#include "video/text.hpp"
#include "world/object_list.hpp"

namespace missions {

namespace {

constexpr std::size_t index_of(Store store) {
    return static_cast<std::size_t>(store);
}

// A store's damage flag is failure 0..5, lamp 6..11, in panel order.
bool store_damaged(const Game& g, Store store) {
    return g.failures.lamp_flags[6 + index_of(store)] != 0;
}

// Mission 4's fire is the sixth record of its object list.
constexpr uint16_t mission4_fire_record = 5;

// Up to 19 shots fly at once.
constexpr uint16_t most_shots_before_a_launch = player_shot_capacity - 1;

// The spray works only close to the fire: a full 32 over it, nothing from 256 away.
constexpr uint16_t spray_reach = 256;

void spray_fire(Game& g) {
    MissionState& m = g.mission;
    const uint16_t d = distance_to_fire(g);
    const uint16_t effect = d >= spray_reach ? 0 : static_cast<uint16_t>((spray_reach - d) / 8);
    const auto left = static_cast<int16_t>(static_cast<uint16_t>(m.fire_intensity) - effect);
    if (left > 0) {
        m.fire_intensity = left;
        return;
    }
    // The fire is out: its flames vanish from mission 4's world.
    m.fire_intensity = 0;
    const world::ObjectList<uint16_t> list(world::BlockWords(g.world_data),
                                           mission4_lists.object_list);
    const auto fire = list.record(mission4_lists.object_record(mission4_fire_record));
    fire.set_strength(0);
    fire.set_range(0);
}

// Target lamps 1..3 of the target panel are panel lamps 44..46.
constexpr uint8_t first_target_lamp = 44;

// The strip's rows lie 8 pixels apart from the top of the panel.
constexpr uint16_t row_y(std::size_t store) {
    return static_cast<uint16_t>(8 * (store % 3));
}
constexpr uint16_t count_x(std::size_t store) {
    return store < 3 ? 96 : 184;
}

}  // namespace

void select_store(Game& g, Store store) {
    auto& stores = g.weapons.stores;
    const std::size_t chosen = index_of(store);
    stores[chosen].selected = static_cast<uint8_t>(~stores[chosen].selected);
    if (stores[chosen].selected != 0) {
        for (std::size_t other = 0; other < store_count; ++other) {
            if (other != chosen) {
                stores[other].selected = 0;
            }
        }
    }
    draw_weapons_panel(g);
}

std::optional<Store> selected_store(const Game& g) {
    for (std::size_t i = 0; i < store_count; ++i) {
        if (g.weapons.stores[i].selected != 0) {
            return static_cast<Store>(i);
        }
    }
    return std::nullopt;
}

void load_weapon(Game& g) {
    if (g.state.at_base == 0) {
        return;  // stores are loaded only on a base
    }
    if (const std::optional<Store> store = selected_store(g)) {
        const StoreKind& kind = kind_of(*store);
        WeaponSlot& slot = g.weapons.slot(*store);
        const unsigned loaded = unsigned{slot.count} + kind.load_step;
        slot.count = static_cast<uint16_t>(std::min<unsigned>(loaded, kind.maximum));
    }
    draw_weapons_panel(g);
}

PlayerShot* launch_shot(Game& g, uint16_t life, uint16_t speed) {
    ShotState& shots = g.shots;
    if (shots.player_shot_count >= player_shot_capacity) {
        return nullptr;
    }
    const HeliState& h = g.heli;
    const TargetState& t = g.targets;
    PlayerShot& shot = shots.player_shots[shots.player_shot_count];
    shot.life = life;
    // Only a candidate of this frame is a target; an entry past the count may be left from an
    // object long gone, and a shot must never home on that.
    shot.target = t.target_index < t.target_count && t.target_index < t.target_table.size()
                      ? t.target_table[t.target_index]
                      : no_target;
    shot.speed = speed;
    // The shot leaves inclined with the helicopter: a nose-down cyclic (positive) sends it down.
    const auto negated =
        static_cast<int16_t>(static_cast<uint16_t>(0u - static_cast<uint16_t>(h.cyclic_pitch)));
    shot.pitch = static_cast<int16_t>(negated >> 3);
    shot.heading = h.heading;
    shot.x = h.heli_x;
    shot.y = static_cast<int16_t>(static_cast<uint16_t>(h.altitude) + 9u);  // below the rotor
    shot.z = h.heli_z;
    ++shots.player_shot_count;
    return &shot;
}

void fire_weapon(Game& g) {
    if (g.shots.player_shot_count > most_shots_before_a_launch) {
        return;
    }
    const std::optional<Store> store = selected_store(g);
    if (!store) {
        return;
    }
    WeaponSlot& slot = g.weapons.slot(*store);
    const StoreKind& kind = kind_of(*store);
    // The counts stay multiples of the use per press, so this is the empty store; it also keeps
    // a count that was never one from wrapping round.
    if (slot.count < kind.per_press || store_damaged(g, *store)) {
        return;  // a refused trigger makes no sound and shows nothing
    }
    if (kind.life == 0) {
        slot.count = static_cast<uint16_t>(slot.count - kind.per_press);
        draw_weapons_panel(g);
        spray_fire(g);
        return;
    }
    if (*store == Store::nine_mm) {
        g.weapons.gun_fired = 1;  // the gun may turn an incoming missile away
    }
    // The pairs hang to the right and the left of the shot's line: odd counts fire the right one.
    const ProjectileModelId model = (slot.count & 1) != 0 ? kind.right_model : kind.left_model;
    PlayerShot* shot = launch_shot(g, kind.life, kind.speed);
    if (shot != nullptr) {
        shot->model = model;
    }
    slot.count = static_cast<uint16_t>(slot.count - kind.per_press);
    draw_weapons_panel(g);
}

bool shot_homes(const Game& g, const PlayerShot& shot, uint16_t life_before) {
    const bool guided = shot.model == ProjectileModelId::heavy_missile_r ||
                        shot.model == ProjectileModelId::heavy_missile_l ||
                        shot.model == ProjectileModelId::rocket_r ||
                        shot.model == ProjectileModelId::rocket_l;
    // From its fourth frame on, and only while the pilot keeps the lock.
    return guided && life_before <= 57 && g.failures.lamp_flags[lamp_target_lock] == 1 &&
           g.weapons.target_lamp3 == 0 && shot.target != no_target;
}

void designate_next_target(Game& g) {
    TargetState& t = g.targets;
    t.target_index = static_cast<uint16_t>(t.target_index + 1);
    if (t.target_index >= t.target_count) {
        t.target_index = 0;
    }
}

void draw_weapons_panel(Game& g) {
    for (std::size_t i = 0; i < store_count; ++i) {
        const WeaponSlot& slot = g.weapons.stores[i];
        cockpit::draw_lamp(g, static_cast<uint8_t>(i), slot.count == 0 ? 1 : 0);
        const uint16_t colour = slot.selected != 0 ? g.roles.panel : g.roles.readout;
        video::draw_string(g, count_x(i), row_y(i), colour, decimal_field<4>(slot.count).data());
        // The mark points at the selected count; a space erases an old one.
        video::draw_char(g, slot.selected != 0 ? uint8_t{17} : uint8_t{' '});
    }
}

void draw_target_panel(Game& g) {
    const auto& lamps = g.failures.lamp_flags;
    const uint8_t lock = lamps[lamp_target_lock];
    cockpit::draw_lamp(g, first_target_lamp, lock);
    if (lock == 0) {
        return;
    }
    const uint8_t marked = lamps[lamp_target_marked];
    cockpit::draw_lamp(g, first_target_lamp + 1, marked);
    if (marked == 0) {
        return;
    }
    const uint8_t lamp3 = g.weapons.target_lamp3;
    cockpit::draw_lamp(g, first_target_lamp + 2, lamp3);
    if (lamp3 == 1) {
        return;
    }
    // The marker left the ground distance to the target; the panel shows it in 256s.
    const auto range = static_cast<uint16_t>(static_cast<uint16_t>(g.vector.vec_length) >> 8);
    video::draw_string(g, 232, 176, g.roles.readout, decimal_field<3>(range).data());
}

}  // namespace missions
