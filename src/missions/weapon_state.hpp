// The weapon stores with their loads and shots, the targeting flags, and the display window's
// state.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "data/model_ids.hpp"

// The six stores in the order of the panel's columns: ATA, TOW, RKT on the left, 9MM, M75, CO2
// on the right, rows 1..3. Loading and firing look for the selected store in this order; the
// stores' empty lamps 0..5 and their damage flags (failures 0..5) follow it too.
enum class Store : uint8_t { ata, tow, rkt, nine_mm, m75, co2 };
inline constexpr std::size_t store_count = 6;

// What a store holds and what one press of the trigger does with it.
struct StoreKind {
    const char* label;
    uint16_t load_step;  // added by one 'L' at a base
    uint16_t maximum;
    uint16_t per_press;  // taken by one press of the trigger
    uint16_t life;       // frames a shot flies; 0 for the spray, which launches nothing
    uint16_t speed;
    ProjectileModelId right_model;  // used when the count before the launch is odd
    ProjectileModelId left_model;   // when it is even, so the launches alternate sides
};

// clang-format off
inline constexpr std::array<StoreKind, store_count> store_kinds{{
    {"ATA", 1, 4, 1, 60, 80,
     ProjectileModelId::heavy_missile_r, ProjectileModelId::heavy_missile_l},
    {"TOW", 1, 8, 1, 60, 65, ProjectileModelId::rocket_r, ProjectileModelId::rocket_l},
    {"RKT", 19, 38, 1, 60, 70,
     ProjectileModelId::light_rocket_r, ProjectileModelId::light_rocket_l},
    {"9MM", 500, 4000, 50, 16, 150,
     ProjectileModelId::gun_tracers, ProjectileModelId::gun_tracers},
    {"M75", 50, 300, 10, 40, 50,
     ProjectileModelId::bullet_burst, ProjectileModelId::bullet_burst},
    // The spray damps the fire directly; it has no shot and so no model.
    {"CO2", 200, 1000, 20, 0, 0, ProjectileModelId::debris, ProjectileModelId::debris},
}};
// clang-format on

// The store each of the keys F1..F6 selects.
inline constexpr std::array<Store, store_count> function_key_stores{
    Store::ata, Store::nine_mm, Store::tow, Store::m75, Store::rkt, Store::co2};

constexpr const StoreKind& kind_of(Store store) {
    return store_kinds[static_cast<std::size_t>(store)];
}

// One store: neither its count nor its selection is touched by the mission reset, so both carry
// over from mission to mission for the whole program run.
struct WeaponSlot {
    uint8_t selected = 0;  // 00h or FFh; at most one store is selected
    uint16_t count = 0;    // a multiple of the store's use per press
};

struct WeaponState {
    std::array<WeaponSlot, store_count> stores{};
    uint8_t gun_fired = 0;  // "9MM" fired this frame
    // The target panel's third lamp. Nothing ever lights it, but while it were lit no shot would
    // home and no target would be marked.
    uint8_t target_lamp3 = 0;

    WeaponSlot& slot(Store store) { return stores[static_cast<std::size_t>(store)]; }
    const WeaponSlot& slot(Store store) const { return stores[static_cast<std::size_t>(store)]; }
};

struct DisplayState {
    uint8_t fire_scope_live = 0;  // the fire scope page is refreshed every frame
};
