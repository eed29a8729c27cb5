// The heaviest views of the window (bench_view), frame after frame on both adapters: the camp's
// some 70 polygons, and mission 6's snow.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "camp_view.hpp"
#include "snow_view.hpp"

namespace {

void camp_view(benchmark::State& state, uint8_t adapter) {
    const auto g = bench_view::over_the_camp(adapter);
    int64_t polygons = 0;
    for (auto _ : state) {
        polygons += bench_view::draw_window(*g);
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

// The window of a frame in the storm, snow and all: the wind holds at storm_wind, as nothing
// the window draws changes it.
void snow_view(benchmark::State& state, uint8_t adapter) {
    const auto g = bench_view::in_the_storm(adapter);
    for (auto _ : state) {
        bench_view::draw_window(*g);
    }
}

void BM_SnowEga(benchmark::State& state) {
    snow_view(state, '2');
}
void BM_SnowCga(benchmark::State& state) {
    snow_view(state, '1');
}
BENCHMARK(BM_SnowEga);
BENCHMARK(BM_SnowCga);

}  // namespace
