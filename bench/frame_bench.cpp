// One frame of the flight loop, headless; the virtual clock takes the frame wait out.
#include <benchmark/benchmark.h>

#include <memory>

#include "controls/joystick.hpp"
#include "missions/mission_setup.hpp"
#include "pc/virtual_host.hpp"
#include "shell/flight.hpp"
#include "shell/game.hpp"
#include "shell/reset.hpp"
#include "video/adapter.hpp"

namespace {

// A player who keeps the helicopter busy: engine up, collective up, a turn.
class BusyHost : public pc::VirtualHost {
  public:
    void key_step(pc::Machine& m, uint16_t frame) override {
        static constexpr pc::Keystroke keys[] = {{'+', 0x0D}, {0, 0x42}, {0, 0x48}, {0, 0x4B}};
        m.keyboard().type(keys[frame % 4]);
    }
    // Whenever the game waits for a key (after a crash, say) it gets one, so a run never hangs.
    void pump(pc::Machine& m) override {
        if (!m.keyboard().code_waiting()) {
            m.keyboard().type({' ', 0x39});
        }
    }
};

// Where a stick stands: measured at `centre` when the game starts, then held at `held`.
struct Stick {
    pc::StickState centre;
    pc::StickState held;
};

// A fresh game on the pad of `mission`, '\' pressed; with a stick if one is given.
std::unique_ptr<Game> flight_start(BusyHost& host, uint8_t adapter, uint8_t mission,
                                   const Stick* stick = nullptr) {
    auto g = std::make_unique<Game>();
    g->pc.attach(&host);
    shell::save_world_data(*g);
    if (stick != nullptr) {
        g->pc.game_port().set_stick(0, stick->centre);
        controls::calibrate_joystick(*g);
        g->state.joystick_present = 1;
        g->pc.game_port().set_stick(0, stick->held);
    }
    video::select_adapter(*g, adapter);
    shell::reset_game_state(*g);
    shell::restore_world_data(*g);
    g->state.mission_number = mission;
    missions::mission_setup(*g);
    shell::start_flight(*g);
    return g;
}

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
