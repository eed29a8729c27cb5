// The smooth view's prediction: the game copied and its next frame run on the copy, once a game
// frame, beside one game frame alone for scale.
#include <benchmark/benchmark.h>

#include <memory>

#include "busy_flight.hpp"
#include "shell/flight.hpp"
#include "shell/game.hpp"
#include "view/prediction.hpp"

namespace {

using bench_flight::BusyHost;
using bench_flight::flight_start;

// A flight some frames in, the rotor up and the world moving.
std::unique_ptr<Game> in_flight(BusyHost& host, uint8_t adapter) {
    auto g = flight_start(host, adapter, 1);
    for (int frame = 0; frame < 40; ++frame) {
        shell::run_frame(*g);
    }
    return g;
}

void predict(benchmark::State& state, uint8_t adapter) {
    BusyHost host;
    auto g = in_flight(host, adapter);
    view::Prediction prediction;
    int64_t valid = 0;
    for (auto _ : state) {
        valid += prediction.predict(*g, host.now_clocks()) ? 1 : 0;
    }
    g->pc.attach(nullptr);
    state.counters["valid"] =
        benchmark::Counter(static_cast<double>(valid), benchmark::Counter::kAvgIterations);
}

void copy_only(benchmark::State& state, uint8_t adapter) {
    BusyHost host;
    auto g = in_flight(host, adapter);
    auto copy = std::make_unique<Game>();
    for (auto _ : state) {
        view::copy_game(*copy, *g);
        benchmark::DoNotOptimize(copy->state.frame_count);
    }
    g->pc.attach(nullptr);
}

void BM_PredictionEga(benchmark::State& state) {
    predict(state, '2');
}
void BM_PredictionCga(benchmark::State& state) {
    predict(state, '1');
}
void BM_PredictionCopyEga(benchmark::State& state) {
    copy_only(state, '2');
}
BENCHMARK(BM_PredictionEga);
BENCHMARK(BM_PredictionCga);
BENCHMARK(BM_PredictionCopyEga);

}  // namespace
