// The sharp view at 1920 x 1080, beside the game's own frame (frame_bench) in the same run: the
// camp's some 70 polygons, and a typical frame of mission 1 in flight. Each draws the world and
// the whole picture around it (the cockpit and the panel from the game's own pixels).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "busy_flight.hpp"
#include "camp_view.hpp"
#include "cockpit/window_view.hpp"
#include "frontends/common/screen_conversion.hpp"
#include "shell/flight.hpp"
#include "video/adapter.hpp"
#include "view/sharp_view.hpp"
#include "world/object_drawing.hpp"

#if HOVERLANCE_BENCH_SDL
#include "frontends/sdl/sharp_geometry.hpp"
#endif

namespace {

constexpr int width = 1920;
constexpr int height = 1080;

// The window drawn and shown, with the note of what it was drawn from kept as the frontends
// find it when the picture reaches them.
void draw_and_show(Game& g) {
    cockpit::draw_sky_and_ground(g);
    world::draw_ground_list(g);
    world::draw_object_list(g);
    cockpit::draw_window_post(g);
    const WorldViewRecord kept = g.world_view;
    video::present_frame(g);
    g.world_view = kept;
}

// A mission 1 flight some 300 frames from the pad, the busy player at the controls.
std::unique_ptr<Game> typical_frame(bench_flight::BusyHost& host, uint8_t adapter) {
    auto g = bench_flight::flight_start(host, adapter, 1);
    for (int n = 0; n < 300; ++n) {
        if (shell::run_frame(*g) != shell::FrameEnd::next_frame) {
            break;
        }
    }
    draw_and_show(*g);
    g->pc.attach(nullptr);
    return g;
}

void sharp(benchmark::State& state, const Game& g, bool whole) {
    std::vector<uint8_t> classic(320 * 200);
    screen::convert_indices(g.pc.video(), classic.data(), 320);
    std::vector<uint32_t> pixels(static_cast<std::size_t>(width) * height);
    view::Target target{pixels.data(), width, height, width,
                        screen::argb_pixels(screen::screen_format(g.pc.video()))};
    view::SharpView v;
    view::Scene scene;
    view::take_scene(g, scene);
    for (auto _ : state) {
        if (whole) {
            v.draw_picture(scene, classic.data(), target);
        } else {
            v.draw_world(scene, target);
        }
        benchmark::DoNotOptimize(pixels.data());
    }
    state.counters["polygons"] = g.objects.draw_count + g.world_view.ground_count;
}

uint8_t adapter_of(const benchmark::State& state) {
    return state.range(0) == 0 ? '1' : '2';
}

// Arg 0: CGA, 1: EGA.
void BM_SharpCamp1080(benchmark::State& state) {
    const auto g = bench_view::over_the_camp(adapter_of(state));
    draw_and_show(*g);
    sharp(state, *g, true);
}
BENCHMARK(BM_SharpCamp1080)->Arg(0)->Arg(1);

void BM_SharpCampWorld1080(benchmark::State& state) {
    const auto g = bench_view::over_the_camp(adapter_of(state));
    draw_and_show(*g);
    sharp(state, *g, false);
}
BENCHMARK(BM_SharpCampWorld1080)->Arg(0)->Arg(1);

void BM_SharpFrame1080(benchmark::State& state) {
    bench_flight::BusyHost host;
    const auto g = typical_frame(host, adapter_of(state));
    sharp(state, *g, true);
}
BENCHMARK(BM_SharpFrame1080)->Arg(0)->Arg(1);

void BM_SharpFrameWorld1080(benchmark::State& state) {
    bench_flight::BusyHost host;
    const auto g = typical_frame(host, adapter_of(state));
    sharp(state, *g, false);
}
BENCHMARK(BM_SharpFrameWorld1080)->Arg(0)->Arg(1);

#if HOVERLANCE_BENCH_SDL
// The same world as triangles through SDL's software renderer into a surface of the same size
// (no window: it runs anywhere), to weigh against BM_SharpCampWorld1080 / BM_SharpFrameWorld1080.
void geometry(benchmark::State& state, const Game& g) {
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (surface == nullptr || renderer == nullptr) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    const view::Target sizes{nullptr, width, height, width,
                             screen::argb_pixels(screen::screen_format(g.pc.video()))};
    view::SharpView v;
    view::Scene scene;
    view::take_scene(g, scene);
    sdl_frontend::SharpGeometry drawer;
    for (auto _ : state) {
        drawer.draw(v, scene, sizes, renderer);
        benchmark::DoNotOptimize(surface->pixels);
    }
    state.counters["triangles"] = static_cast<double>(drawer.triangles());
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}

void BM_SharpCampGeometry1080(benchmark::State& state) {
    const auto g = bench_view::over_the_camp(adapter_of(state));
    draw_and_show(*g);
    geometry(state, *g);
}
BENCHMARK(BM_SharpCampGeometry1080)->Arg(0)->Arg(1);

void BM_SharpFrameGeometry1080(benchmark::State& state) {
    bench_flight::BusyHost host;
    const auto g = typical_frame(host, adapter_of(state));
    geometry(state, *g);
}
BENCHMARK(BM_SharpFrameGeometry1080)->Arg(0)->Arg(1);
#endif

}  // namespace
