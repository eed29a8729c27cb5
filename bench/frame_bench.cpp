// One frame of the flight loop, headless; the virtual clock takes the frame wait out.
#include <benchmark/benchmark.h>

#include <memory>

#include "busy_flight.hpp"
#include "pc/virtual_host.hpp"
#include "shell/flight.hpp"

namespace {

using bench_flight::BusyHost;
using bench_flight::flight_start;
using bench_flight::Stick;

void frame(benchmark::State& state, uint8_t adapter, uint8_t mission,
           const Stick* stick = nullptr) {
    BusyHost host;
    auto g = flight_start(host, adapter, mission, stick);
    int64_t flights = 1;
    for (auto _ : state) {
        g->heli.fuel = 32767;  // the tank would run dry after some ten thousand frames
        if (shell::run_frame(*g) != shell::FrameEnd::next_frame) {
            // The busy player flies into the ceiling and is lost after some six thousand frames:
            // the flight starts again, untimed, so any run length measures flying.
            state.PauseTiming();
            g->pc.attach(nullptr);
            g = flight_start(host, adapter, mission, stick);
            ++flights;
            state.ResumeTiming();
        }
    }
    g->pc.attach(nullptr);
    state.counters["flights"] = static_cast<double>(flights);
}

void BM_FrameEga(benchmark::State& state) {
    frame(state, '2', 1);
}
void BM_FrameCga(benchmark::State& state) {
    frame(state, '1', 1);
}
BENCHMARK(BM_FrameEga);
BENCHMARK(BM_FrameCga);

// With a stick each frame reads both axes, each read counting port reads until the axis times
// out: thousands for a stick near its centre, tens of thousands far over, the waiting loop's
// and the counting loop's limits (75,536) for one that is unplugged.
void BM_FrameEgaStickCentred(benchmark::State& state) {
    const Stick stick{{true, 5000, 5000, 0}, {true, 5000, 5000, 0}};
    frame(state, '2', 1, &stick);
}
void BM_FrameEgaStickFarOver(benchmark::State& state) {
    const Stick stick{{true, 5000, 5000, 0}, {true, 65535, 65535, 0}};
    frame(state, '2', 1, &stick);
}
void BM_FrameEgaStickUnplugged(benchmark::State& state) {
    const Stick stick{{false, 0, 0, 0}, {false, 0, 0, 0}};
    frame(state, '2', 1, &stick);
}
BENCHMARK(BM_FrameEgaStickCentred);
BENCHMARK(BM_FrameEgaStickFarOver);
BENCHMARK(BM_FrameEgaStickUnplugged);

}  // namespace
