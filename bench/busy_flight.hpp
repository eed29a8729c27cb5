// A flight for the benchmarks: a busy player on a fresh game's pad, '\' pressed.
#pragma once

#include <cstdint>
#include <memory>

#include "frontends/headless/busy_player.hpp"
#include "shell/game.hpp"

namespace bench_flight {

// A player who keeps the helicopter busy: engine up, collective up, a turn. Whenever the game
// waits for a key (after a crash, say) it gets a space, so a run never hangs.
class BusyHost : public headless::BusyPlayer {
  public:
    BusyHost();
};

// Where a stick stands: measured at `centre` when the game starts, then held at `held`.
struct Stick {
    pc::StickState centre;
    pc::StickState held;
};

// A fresh game on the pad of `mission` with `host` attached, '\' pressed; with a stick if one
// is given.
std::unique_ptr<Game> flight_start(BusyHost& host, uint8_t adapter, uint8_t mission,
                                   const Stick* stick = nullptr);

}  // namespace bench_flight
