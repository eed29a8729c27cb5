// The weapon stores and the display window's state.
#pragma once

#include <cstdint>

// TODO(#7): the six stores and their selection.
struct WeaponState {
    uint8_t gun_fired = 0;  // "9MM" fired this frame
};

struct DisplayState {
    uint8_t fire_scope_live = 0;  // the fire scope page is refreshed every frame
};
