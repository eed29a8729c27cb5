// The heaviest view of the world (bench_view), frame after frame on both adapters: about 70
// polygons a frame.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "camp_view.hpp"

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

}  // namespace
