// What recording a flight costs: one flight frame with and without the recorder around the host,
// and the recorder's own work in a frame (its host calls, the file lines, a checksum every 64).
#include <benchmark/benchmark.h>

#include <memory>

#include "busy_flight.hpp"
#include "frontends/replay/recording_host.hpp"
#include "pc/virtual_host.hpp"
#include "shell/flight.hpp"

namespace {

using bench_flight::BusyHost;
using bench_flight::flight_start;

void recorded_frames(benchmark::State& state, bool record) {
    BusyHost host;
    std::string error;
    auto g = flight_start(host, '2', 1);
    // The recorder keeps the game it watches: it is made for each flying game.
    auto recorder = replay::RecordingHost::open("/dev/null", *g, host, error);
    g->pc.attach(record ? static_cast<pc::Host*>(recorder.get()) : &host);
    for (auto _ : state) {
        g->heli.fuel = 32767;
        if (shell::run_frame(*g) != shell::FrameEnd::next_frame) {
            state.PauseTiming();
            g->pc.attach(nullptr);
            g = flight_start(host, '2', 1);
            recorder = replay::RecordingHost::open("/dev/null", *g, host, error);
            g->pc.attach(record ? static_cast<pc::Host*>(recorder.get()) : &host);
            state.ResumeTiming();
        }
    }
    g->pc.attach(nullptr);
}

void BM_FrameEgaPlain(benchmark::State& state) {
    recorded_frames(state, false);
}
void BM_FrameEgaRecorded(benchmark::State& state) {
    recorded_frames(state, true);
}
BENCHMARK(BM_FrameEgaPlain);
BENCHMARK(BM_FrameEgaRecorded);

// The recorder alone, over a host that does nothing: a frame's calls as the flight loop makes
// them (a wait that moves the clock a tick, a poll, the key step with a key, the presentation),
// with the checksum of the screen and the records every 64 frames.
class StillHost : public pc::VirtualHost {};

void BM_RecorderPerFrame(benchmark::State& state) {
    BusyHost busy;
    StillHost still;
    auto g = flight_start(busy, '2', 1);
    g->pc.attach(&still);
    std::string error;
    auto recorder = replay::RecordingHost::open("/dev/null", *g, still, error);
    g->pc.attach(recorder.get());
    uint16_t frame = 0;
    for (auto _ : state) {
        recorder->idle_until(still.now_clocks() + pc::clocks_per_tick);
        still.advance(pc::clocks_per_tick);
        recorder->pump(g->pc);
        g->pc.keyboard().flush();
        recorder->key_step(g->pc, ++frame);
        recorder->display_changed(g->pc);
    }
    g->pc.attach(nullptr);
}
BENCHMARK(BM_RecorderPerFrame);

}  // namespace
