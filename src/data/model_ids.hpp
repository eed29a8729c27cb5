// The indices of the built-in models: a record's `shape` word holds one of them.
#pragma once

#include <cstdint>

// The shape models of the objects, in the order of the model table.
enum class ModelId : uint16_t {
    hangar,
    patrol_boat,
    small_boat,
    freighter,
    carrier_island,
    jet_fighter,
    enemy_helicopter,
    flag_canton,
    flag_plain,
    tank,
    aa_gun,
    oil_fire,
    oil_derrick,
    signal_flare,
    tent,
    hut,
    fence_x,
    fence_z,
    radio_mast,
    watchtower,
    cloud,
    cumulus,
    ice_mountain,
    hill,
    far_peak,
    far_range,
    probe,
    saucer,
    waterspout,
    lightning_bolt,
    title_word_1,
    title_word_2,
    title_word_3,
};
inline constexpr uint16_t shape_model_count = 33;

// The flat models of the ground markings.
enum class FlatModelId : uint16_t {
    field,
    landing_pad,
    pad_marking,
    carrier_deck,
};
inline constexpr uint16_t flat_model_count = 4;

// The models of shots, missiles and bursts.
enum class ProjectileModelId : uint16_t {
    enemy_missile,
    enemy_tracer,
    heavy_missile_r,
    heavy_missile_l,
    rocket_r,
    rocket_l,
    light_rocket_r,
    light_rocket_l,
    gun_tracers,
    bullet_burst,
    ground_blast,
    air_blast,
    debris,
    spark_burst,
};
inline constexpr uint16_t projectile_model_count = 14;
