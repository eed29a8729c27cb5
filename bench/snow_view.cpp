// The window in mission 6's storm for the benchmarks.
#include "snow_view.hpp"

#include "missions/mission_setup.hpp"
#include "video/adapter.hpp"

namespace bench_view {

std::unique_ptr<Game> in_the_storm(uint8_t adapter) {
    auto g = std::make_unique<Game>();
    video::select_adapter(*g, adapter);
    g->state.mission_number = 6;
    missions::mission_setup(*g);
    g->state.wind_speed = storm_wind;
    g->heli.altitude = 40;
    g->heli.heading = 64;
    return g;
}

}  // namespace bench_view
