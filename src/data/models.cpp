// The model tables: the words of each built-in model by its index.
#include "data/models.hpp"

#include <array>

#include "data/model_words.hpp"

namespace {

// What an index outside a table draws: nothing.
constexpr std::array<uint16_t, 1> empty_part_model{0xC000};
// Projectile models need their own empty form: FFFFh ends them where the next CGA colour would
// stand, while C000h ends a part list.
constexpr std::array<uint16_t, 1> empty_projectile_model{0xFFFF};

// Holds addresses, which are compile-time constants even though the spans are defined elsewhere;
// each span is read only at lookup. The order must follow ModelId, so index 9 gives tank. Too few
// entries would still compile, leaving null pointers that pass the range check.
constexpr std::array<const models::Words*, shape_model_count> shape_models{
    &models::hangar,
    &models::patrol_boat,
    &models::small_boat,
    &models::freighter,
    &models::carrier_island,
    &models::jet_fighter,
    &models::enemy_helicopter,
    &models::flag_canton,
    &models::flag_plain,
    &models::tank,
    &models::aa_gun,
    &models::oil_fire,
    &models::oil_derrick,
    &models::signal_flare,
    &models::tent,
    &models::hut,
    &models::fence_x,
    &models::fence_z,
    &models::radio_mast,
    &models::watchtower,
    &models::cloud,
    &models::cumulus,
    &models::ice_mountain,
    &models::hill,
    &models::far_peak,
    &models::far_range,
    &models::probe,
    &models::saucer,
    &models::waterspout,
    &models::lightning_bolt,
    &models::title_word_1,
    &models::title_word_2,
    &models::title_word_3,
};

// Same order as FlatModelId: index 2 gives pad_marking.
constexpr std::array<const models::Words*, flat_model_count> flat_models{
    &models::field, &models::landing_pad, &models::pad_marking, &models::carrier_deck};

// Same order as ProjectileModelId, with each right-hand model before its left-hand twin: 4 is
// rocket_r, 5 is rocket_l.
constexpr std::array<const models::Words*, projectile_model_count> projectile_models{
    &models::enemy_missile,   &models::enemy_tracer,   &models::heavy_missile_r,
    &models::heavy_missile_l, &models::rocket_r,       &models::rocket_l,
    &models::light_rocket_r,  &models::light_rocket_l, &models::gun_tracers,
    &models::bullet_burst,    &models::ground_blast,   &models::air_blast,
    &models::debris,          &models::spark_burst,
};

}  // namespace

// Returns a view, not a copy. The fallback array has static storage, so its span stays valid after
// the return; index 33 is the first to get it.
std::span<const uint16_t> shape_model_words(uint16_t shape) {
    return shape < shape_models.size() ? *shape_models[shape] : empty_part_model;
}

// Flat and shape models share the C000h end word, so one empty model serves both.
std::span<const uint16_t> flat_model_words(uint16_t shape) {
    return shape < flat_models.size() ? *flat_models[shape] : empty_part_model;
}

// Index 14 and above yield the single word FFFFh.
std::span<const uint16_t> projectile_model_words(uint16_t model) {
    return model < projectile_models.size() ? *projectile_models[model] : empty_projectile_model;
}
