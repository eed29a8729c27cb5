// What recording a flight costs: one flight frame with and without the recorder around the host,
// and the recorder's own work in a frame (its host calls, the file lines, a checksum every 64).
#include <benchmark/benchmark.h>

#include <memory>

#include "frontends/replay/recording_host.hpp"
#include "missions/mission_setup.hpp"
#include "pc/virtual_host.hpp"
#include "shell/flight.hpp"
#include "shell/game.hpp"
#include "shell/reset.hpp"
#include "video/adapter.hpp"

namespace {

// A player who keeps the helicopter busy, and answers any wait for a key.
class BusyHost : public pc::VirtualHost {
  public:
    void key_step(pc::Machine& m, uint16_t frame) override {
        static constexpr pc::Keystroke keys[] = {{'+', 0x0D}, {0, 0x42}, {0, 0x48}, {0, 0x4B}};
        m.keyboard().type(keys[frame % 4]);
    }
    void pump(pc::Machine& m) override {
        if (!m.keyboard().code_waiting()) {
            m.keyboard().type({' ', 0x39});
        }
    }
};

// A fresh game on mission 1's pad on the EGA, '\' pressed, its host `attached`.
std::unique_ptr<Game> flight_start(BusyHost& host, pc::Host& attached) {
    auto g = std::make_unique<Game>();
    g->pc.attach(&host);
    shell::save_world_data(*g);
    video::select_adapter(*g, '2');
    shell::reset_game_state(*g);
    shell::restore_world_data(*g);
    g->state.mission_number = 1;
    missions::mission_setup(*g);
    shell::start_flight(*g);
    g->pc.attach(&attached);
    return g;
}

void recorded_frames(benchmark::State& state, bool record) {
    BusyHost host;
    auto game = std::make_unique<Game>();
    std::string error;
    auto recorder = replay::RecordingHost::open("/dev/null", *game, host, error);
    pc::Host& attached = record ? static_cast<pc::Host&>(*recorder) : host;
    auto g = flight_start(host, attached);
    // The recorder keeps the game it watches: it is made again for the flying game.
    recorder = replay::RecordingHost::open("/dev/null", *g, host, error);
    g->pc.attach(record ? static_cast<pc::Host*>(recorder.get()) : &host);
    for (auto _ : state) {
        g->heli.fuel = 32767;
        if (shell::run_frame(*g) != shell::FrameEnd::next_frame) {
            state.PauseTiming();
            g->pc.attach(nullptr);
            g = flight_start(host, host);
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
    auto g = flight_start(busy, still);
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
