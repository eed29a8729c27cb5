// Where the flakes of the snow storm fall, one after another as the generator draws them: the
// plain loop of the snow, for the views drawn beside the game's picture (whose own snow runs the
// same draws faster, in registers).
#pragma once

#include <cstdint>

#include "shell/random.hpp"

namespace cockpit {

// `flake(x, y)` for each of `flakes` flakes, at screen column x (0..319) and row y (29..110),
// in the order they are drawn. A draw outside the window is thrown away and drawn again; every
// draw moves the generator on.
template <class Flake>
void for_each_flake(RandomState& random, uint16_t flakes, Flake&& flake) {
    constexpr uint16_t right = 319;
    constexpr uint16_t top = 29;
    constexpr uint16_t rows = 82;
    for (uint16_t n = 0; n < flakes; ++n) {
        uint16_t x = 0;
        do {
            x = static_cast<uint16_t>(shell::rng_next(random) & 511);
        } while (x > right);
        uint16_t y = 0;
        do {
            y = static_cast<uint16_t>(shell::rng_next(random) & 127);
        } while (y > rows - 1);
        flake(x, static_cast<uint16_t>(y + top));
    }
}

}  // namespace cockpit
