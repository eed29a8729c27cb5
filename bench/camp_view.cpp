// The heaviest view of the world for the benchmarks: mission 2's prison camp from low.
#include "camp_view.hpp"

#include "cockpit/window_view.hpp"
#include "missions/mission_setup.hpp"
#include "video/adapter.hpp"
#include "world/object_drawing.hpp"

namespace bench_view {

std::unique_ptr<Game> over_the_camp(uint8_t adapter) {
    auto g = std::make_unique<Game>();
    video::select_adapter(*g, adapter);
    g->state.mission_number = 2;
    missions::select_mission_lists(*g);
    g->heli.heli_x = 0x4060;
    g->heli.heli_z = 19600;
    g->heli.altitude = 20;
    g->heli.heading = 64;
    return g;
}

int draw_window(Game& g) {
    cockpit::draw_sky_and_ground(g);
    world::draw_ground_list(g);
    world::draw_object_list(g);
    const int polygons = g.objects.draw_count;
    cockpit::draw_window_post(g);
    video::present_frame(g);
    return polygons;
}

}  // namespace bench_view
