// The view transform's per-item fields.
#pragma once

#include <cstdint>

struct ViewState {
    int16_t item_shift = 0;  // rows by which the item being drawn is raised
};
