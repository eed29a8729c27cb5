// The weapon stores and the display window's state.
#pragma once

#include <array>
#include <cstdint>

// TODO(#7): the six stores' counts, loading and firing.
struct WeaponState {
    // One selection flag (00h or FFh) per store, in the order of their keys F1..F6: ATA, 9MM,
    // TOW, M75, RKT, CO2. At most one is set; the selection lasts the whole program run.
    std::array<uint8_t, 6> selected{};
    uint8_t gun_fired = 0;  // "9MM" fired this frame
};

struct DisplayState {
    uint8_t fire_scope_live = 0;  // the fire scope page is refreshed every frame
};
