// The window's share of a picture without the GPU: the comparison with the picture presented
// last and the conversion straight into a locked texture's pixels (here a buffer of its pitch).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "cockpit/window_view.hpp"
#include "frontends/common/screen_conversion.hpp"
#include "missions/mission_setup.hpp"
#include "shell/game.hpp"
#include "video/adapter.hpp"
#include "world/object_drawing.hpp"

namespace {

// The screen of a flight in mission 2, over the camp: the window full of polygons.
std::unique_ptr<Game> flown_screen(benchmark::State& state) {
    auto g = std::make_unique<Game>();
    video::select_adapter(*g, state.range(0) == 0 ? '1' : '2');
    state.SetLabel(state.range(0) == 0 ? "CGA" : "EGA");
    g->state.mission_number = 2;
    missions::select_mission_lists(*g);
    g->heli.heli_x = 0x4060;
    g->heli.heli_z = 19600;
    g->heli.altitude = 20;
    g->heli.heading = 64;
    cockpit::draw_sky_and_ground(*g);
    world::draw_ground_list(*g);
    world::draw_object_list(*g);
    cockpit::draw_window_post(*g);
    video::present_frame(*g);
    return g;
}

// A new picture: compared, found changed, converted into the texture.
void BM_WindowPicture(benchmark::State& state) {
    const auto g = flown_screen(state);
    const pc::VideoMemory& video = g->pc.video();
    auto snapshot = std::make_unique<screen::ScreenSnapshot>();
    constexpr int pitch = 320 * 4;
    std::vector<uint32_t> texture(320 * 200);
    for (auto _ : state) {
        snapshot->forget();
        if (snapshot->take(video)) {
            const auto pixels = screen::argb_pixels(screen::screen_format(video));
            screen::convert_pixels(video, pixels, texture.data(), pitch);
        }
        benchmark::DoNotOptimize(texture.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_WindowPicture)->Arg(0)->Arg(1);

// The same picture again, as on the pad 18 times a second: compared and left alone.
void BM_WindowUnchanged(benchmark::State& state) {
    const auto g = flown_screen(state);
    auto snapshot = std::make_unique<screen::ScreenSnapshot>();
    snapshot->take(g->pc.video());
    for (auto _ : state) {
        benchmark::DoNotOptimize(snapshot->take(g->pc.video()));
    }
}
BENCHMARK(BM_WindowUnchanged)->Arg(0)->Arg(1);

}  // namespace
