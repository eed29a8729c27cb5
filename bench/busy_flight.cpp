// A flight for the benchmarks: a busy player on a fresh game's pad, '\' pressed.
#include "busy_flight.hpp"

#include "controls/joystick.hpp"
#include "missions/mission_setup.hpp"
#include "shell/flight.hpp"
#include "shell/reset.hpp"
#include "video/adapter.hpp"

namespace bench_flight {

namespace {

// Builds a game that is already flying, for the benchmarks to step frame by frame. The game is
// handed the host's address first, so the host must live as long as it stays attached. Stick,
// adapter, reset, mission and start then follow in that order.
constexpr pc::Keystroke flight_keys[] = {{'+', 0x0D}, {0, 0x42}, {0, 0x48}, {0, 0x4B}};
constexpr pc::Keystroke space[] = {{' ', 0x39}};

}  // namespace

BusyHost::BusyHost() : BusyPlayer(flight_keys, space) {}

std::unique_ptr<Game> flight_start(BusyHost& host, uint8_t adapter, uint8_t mission,
                                   const Stick* stick) {
    auto g = std::make_unique<Game>();
    g->pc.attach(&host);
    shell::save_world_data(*g);
    if (stick != nullptr) {
        // Calibration must see the centre, so the held position is set only afterwards: 5000
        // first, then 65535 for a stick far over.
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

}  // namespace bench_flight
