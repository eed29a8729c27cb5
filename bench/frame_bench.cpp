// Benchmarks of the game's frame.
#include <benchmark/benchmark.h>

#include "pc/machine.hpp"

static void BM_TimeOfDay(benchmark::State& state) {
    uint32_t t = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(pc::time_of_day_from_ticks(t++ % pc::ticks_per_day));
    }
}
BENCHMARK(BM_TimeOfDay);
