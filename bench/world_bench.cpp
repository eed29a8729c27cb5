// The heaviest view of the world: mission 2's prison camp seen from low over its southern fence,
// looking north across the towers, huts and fences (about 70 polygons a frame).
#include <benchmark/benchmark.h>

#include <memory>

#include "cockpit/window_view.hpp"
#include "missions/mission_setup.hpp"
#include "shell/game.hpp"
#include "video/adapter.hpp"
#include "world/object_drawing.hpp"

namespace {

void camp_view(benchmark::State& state, uint8_t adapter) {
    auto g = std::make_unique<Game>();
    video::select_adapter(*g, adapter);
    g->state.mission_number = 2;
    missions::select_mission_lists(*g);
    g->heli.heli_x = 0x4060;
    g->heli.heli_z = 19600;
    g->heli.altitude = 20;
    g->heli.heading = 64;
    int64_t polygons = 0;
    // The window's share of one frame: sky and ground, the markings, the objects, the post,
    // and the copy to the screen.
    for (auto _ : state) {
        cockpit::draw_sky_and_ground(*g);
        world::draw_ground_list(*g);
        world::draw_object_list(*g);
        polygons += g->objects.draw_count;
        cockpit::draw_window_post(*g);
        video::present_frame(*g);
    }
    state.counters["polygons"] =
        benchmark::Counter(static_cast<double>(polygons), benchmark::Counter::kAvgIterations);
}

void BM_CampViewEga(benchmark::State& state) {
    camp_view(state, '2');
}
void BM_CampViewCga(benchmark::State& state) {
    camp_view(state, '1');
}
BENCHMARK(BM_CampViewEga);
BENCHMARK(BM_CampViewCga);

}  // namespace
