// A replay the player steers in the window: paused and resumed, slower or faster or as fast as
// it goes, a frame at a time, on to a frame of the player's choosing. What the player asked
// for is kept here; the window's host takes the keys and holds the game while it is paused,
// and the pace keeps the recording's clock to the window's at the speed asked for.
#pragma once

#include <cstdint>

#include "frontends/replay/replay_steering.hpp"
#include "frontends/replay/session.hpp"
#include "pc/host.hpp"

namespace sdl_frontend {

using replay::ReplaySteering;

class SteeredPace : public replay::Pacing {
  public:
    // `real` is the window's host: its clock, its waits; `steer` is called at every call of the
    // recording, to take the player's keys and to hold while paused.
    SteeredPace(pc::Host& real, ReplaySteering& steering, void (*steer)(void*), void* context)
        : real_(real), steering_(steering), steer_(steer), context_(context) {}

    void start(uint64_t recorded_clocks) override;
    void keep_pace(uint64_t recorded_clocks) override;
    uint64_t heard_at(uint64_t recorded_clocks) const override;

  private:
    void anchor(uint64_t recorded_clocks);
    // The window's clock when the recording's reaches `recorded_clocks` at the speed asked for.
    uint64_t due(uint64_t recorded_clocks) const;

    pc::Host& real_;
    ReplaySteering& steering_;
    void (*steer_)(void*);
    void* context_;
    uint64_t start_recorded_ = 0;
    uint64_t anchor_real_ = 0;
    uint64_t anchor_recorded_ = 0;
};

}  // namespace sdl_frontend
