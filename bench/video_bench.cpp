// Benchmarks of the screen primitives: whole-screen fills, narrow spans, text and the frame copy.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>

#include "shell/game.hpp"
#include "video/adapter.hpp"
#include "video/spans.hpp"
#include "video/text.hpp"

namespace {

std::unique_ptr<Game> game_on(benchmark::State& state) {
    auto g = std::make_unique<Game>();
    video::select_adapter(*g, state.range(0) == 0 ? '1' : '2');
    state.SetLabel(state.range(0) == 0 ? "CGA" : "EGA");
    return g;
}

void BM_FillScreen(benchmark::State& state) {
    auto g = game_on(state);
    uint16_t colour = 0;
    for (auto _ : state) {
        video::fill_rect(*g, 0, 0, 319, 199, colour);
        colour = static_cast<uint16_t>((colour + 1) & 7);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FillScreen)->Arg(0)->Arg(1);

// The renderer's polygons: short spans at every alignment.
void BM_NarrowSpans(benchmark::State& state) {
    auto g = game_on(state);
    g->draw.pen_colour = 5;
    for (auto _ : state) {
        for (uint16_t y = 0; y < 200; ++y) {
            g->draw.pen_y = y;
            g->draw.x1 = static_cast<uint16_t>(y);
            g->draw.x2 = static_cast<uint16_t>(y + 13);
            video::draw_hspan(*g);
        }
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_NarrowSpans)->Arg(0)->Arg(1);

void BM_ReadoutText(benchmark::State& state) {
    auto g = game_on(state);
    for (auto _ : state) {
        video::draw_string(*g, 208, 128, 4, "12345");
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ReadoutText)->Arg(0)->Arg(1);

void BM_PresentFrame(benchmark::State& state) {
    auto g = game_on(state);
    for (auto _ : state) {
        video::present_frame(*g);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PresentFrame)->Arg(0)->Arg(1);

// The least a frame can cost: every byte of the back buffer written once, in the adapter's own
// layout, and copied to the visible screen. The frames' figures are read against this one.
void BM_BareTraffic(benchmark::State& state) {
    auto g = game_on(state);
    uint8_t value = 0;
    for (auto _ : state) {
        if (state.range(0) == 0) {
            std::memset(g->cga_back_buffer.data(), value, g->cga_back_buffer.size());
        } else {
            for (auto& plane : g->pc.video().ega()) {
                std::memset(&plane[0x2000], value, 40 * 200);
            }
        }
        benchmark::ClobberMemory();
        video::present_frame(*g);
        benchmark::ClobberMemory();
        ++value;
    }
}
BENCHMARK(BM_BareTraffic)->Arg(0)->Arg(1);

}  // namespace
