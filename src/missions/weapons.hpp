// The weapon stores: selection, loading, firing, designation and the target panel.
#pragma once

#include <cstdint>
#include <optional>

#include "missions/weapon_state.hpp"

struct Game;
struct PlayerShot;

namespace missions {

// F1..F6: the store's selection flips; selecting it drops the other five.
void select_store(Game& g, Store store);
// The selected store, looked for in panel order; none when nothing is selected.
std::optional<Store> selected_store(const Game& g);
// Fires the selected weapon.
void fire_weapon(Game& g);
// Appends a player shot leaving the helicopter along its heading and pitch; the caller writes
// its model. Nothing, and no record, when the table is full.
PlayerShot* launch_shot(Game& g, uint16_t life, uint16_t speed);
// Whether a shot steers for its target in this frame; life_before is its life as the frame's
// move found it.
bool shot_homes(const Game& g, const PlayerShot& shot, uint16_t life_before);
// Loads the selected store, at a base only.
void load_weapon(Game& g);
// '/' and the stick's second button: the next of the target candidates, or the first.
void designate_next_target(Game& g);
// The weapons strip: counts, empty lamps and the selection mark.
void draw_weapons_panel(Game& g);
// The target panel.
void draw_target_panel(Game& g);

}  // namespace missions
