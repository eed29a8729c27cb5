// The heaviest view of the world for the benchmarks: mission 2's prison camp seen from low over
// its southern fence, looking north across the towers, huts and fences (about 70 polygons).
#pragma once

#include <cstdint>
#include <memory>

#include "shell/game.hpp"

namespace bench_view {

// A fresh game on `adapter` ('1' CGA, '2' EGA) with the helicopter over the camp.
std::unique_ptr<Game> over_the_camp(uint8_t adapter);

// The window's share of one frame: sky and ground, the markings, the objects, the post, and the
// copy to the screen. Returns the polygons drawn.
int draw_window(Game& g);

}  // namespace bench_view
