// The word tables of every built-in model, one span each, gathered into the model tables.
#pragma once

#include <cstdint>
#include <span>

namespace models {

using Words = std::span<const uint16_t>;

// Shape models.
extern const Words hangar;
// A const object at namespace scope has internal linkage by default, so extern is what lets other
// sources share it. The source defining a span must see this declaration or repeat extern, or the
// link fails.
extern const Words patrol_boat;
extern const Words small_boat;
extern const Words freighter;
extern const Words carrier_island;
extern const Words jet_fighter;
extern const Words enemy_helicopter;
extern const Words flag_canton;
extern const Words flag_plain;
extern const Words tank;
extern const Words aa_gun;
extern const Words oil_fire;
extern const Words oil_derrick;
extern const Words signal_flare;
extern const Words tent;
extern const Words hut;
extern const Words fence_x;
extern const Words fence_z;
extern const Words radio_mast;
extern const Words watchtower;
extern const Words cloud;
extern const Words cumulus;
extern const Words ice_mountain;
extern const Words hill;
extern const Words far_peak;
extern const Words far_range;
extern const Words probe;
extern const Words saucer;
extern const Words waterspout;
extern const Words lightning_bolt;
// The title words close the shape group as indices 30 to 32; that numbering comes from ModelId and
// the pointer table, not from the order of these declarations.
extern const Words title_word_1;
extern const Words title_word_2;
extern const Words title_word_3;

// Flat models.
extern const Words field;
// A flat part takes five words against seven in a shape model, so the groups are not
// interchangeable although they share one type.
extern const Words landing_pad;
extern const Words pad_marking;
extern const Words carrier_deck;

// Projectile models.
extern const Words enemy_missile;
// Projectile models have no part records or polygon offsets: each polygon follows its two colour
// words directly.
extern const Words enemy_tracer;
extern const Words heavy_missile_r;
extern const Words heavy_missile_l;
extern const Words rocket_r;
extern const Words rocket_l;
extern const Words light_rocket_r;
extern const Words light_rocket_l;
extern const Words gun_tracers;
extern const Words bullet_burst;
extern const Words ground_blast;
extern const Words air_blast;
extern const Words debris;
extern const Words spark_burst;

}  // namespace models
