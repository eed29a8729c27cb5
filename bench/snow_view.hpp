// The window in mission 6's storm for the benchmarks: the snow at the strongest wind the mission
// blows, over the home base.
#pragma once

#include <cstdint>
#include <memory>

#include "shell/game.hpp"

namespace bench_view {

// The wind the snow is measured at: the mission's strongest, 2000 + 64 × 55 = 5520 flakes.
inline constexpr int16_t storm_wind = 55;

// A fresh game of mission 6 on `adapter` ('1' CGA, '2' EGA), its colours and placements set up,
// the wind at storm_wind and the helicopter in the air over the home base. bench_view::draw_window
// draws its window.
std::unique_ptr<Game> in_the_storm(uint8_t adapter);

}  // namespace bench_view
